#include "entry/sections/secciones_simples.h"

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

// Two columns of fields under the title.
constexpr int kIzquierda = 8, kDerecha = 424, kRotulo = 236, kCampo = 160;

const QString kIndicarEntidad = QStringLiteral("Indicar el nombre de la entidad.");

// The pension-plan caps of the edition's law; none for an edition without its figures, whose
// forms then leave the two caps unchecked.
const LeyPensiones* Pensiones() {
  const Ley* ley = LeyDeEjercicio(EdicionActual().ejercicio);
  return ley ? &ley->pensiones : nullptr;
}

QList<ReglaValidacion> ReglasTrabajo() {
  QList<ReglaValidacion> reglas({[](Validacion& v) {
    if (v.Vacio(0)) v.Fallo(0, kIndicarEntidad);
  }});
  // The worker's own contributions may exceed the employer's by the cap of own contributions at most.
  if (const LeyPensiones* ley = Pensiones())
    reglas << [tope = ley->propias](Validacion& v) {
      const Currency trabajador = v.Importe(25), empresa = v.Importe(16);
      if (trabajador > empresa && trabajador - empresa > tope)
        v.Fallo(25, QStringLiteral("La difencia entre las aportaciones del trabajador y las contribuciones de la "
                                   "empresa no puede ser superior a %1 euros. ")
                        .arg(FormatoNumero(tope, u"0")));
    };
  return reglas;
}

QList<ReglaValidacion> ReglasTransFis() {
  return {[](Validacion& v) {
            if (v.Vacio(0)) v.Fallo(0, kIndicarEntidad);
          },
          [](Validacion& v) { v.TopePorcentaje(2); }};
}

QList<ReglaValidacion> ReglasReducciones() {
  QList<ReglaValidacion> reglas({[](Validacion& v) {
    if (v.Vacio(7) && v.Vacio(15) && v.Importe(10) > Currency())
      v.Fallo(7, QStringLiteral("Debe informar el NIF de la persona que recibe la pensión o anualidad."));
  }});
  // The contributions of a promoter who is also a member are capped by the whole pension-plan limit.
  if (const LeyPensiones* ley = Pensiones())
    reglas << [tope = ley->general](Validacion& v) {
      if (v.Importe(17) > tope)
        v.Fallo(17, QStringLiteral("Las aportaciones de empresarios individuales o profesionales a planes de pensiones "
                                   "de empleo o a mutualidades de previsión social, de los que sea promotor y "
                                   "partícipe o mutualista o realizadas a planes de previsión social empresarial o "
                                   "seguros colectivos de dependencia de los que sea tomador y asegurado exceden del "
                                   "máximo permitido (%1 euros)")
                        .arg(FormatoNumero(tope, u"#,##0")));
    };
  return reglas;
}

}  // namespace

Trabajo::Trabajo(PuertoMnt& puerto, QWidget* padre) : FormularioSeccionMnt(puerto, 1, QStringLiteral("Rendimientos del Trabajo"), padre) {
  ColumnaCampos(kIzquierda, kArriba, kRotulo, kCampo,
                {{0, "Entidad pagadora"},
                 {1, "Perceptor"},
                 {2, "Reducción de rendimientos irregulares"},
                 {3, "Desplazamiento por trabajo"},
                 {4, "Clases pasivas"},
                 {5, "Retribuciones dinerarias"},
                 {6, "Retenciones"},
                 {7, "Cotizaciones a la Seguridad Social"},
                 {8, "Cuotas sindicales"},
                 {9, "Cuotas a colegios profesionales"},
                 {10, "Gastos de defensa jurídica"},
                 {11, "Retribución en especie: concepto"},
                 {12, "Valoración"}});
  ColumnaCampos(kDerecha, kArriba, kRotulo, kCampo,
                {{13, "Ingreso a cuenta"},
                 {14, "Ingreso a cuenta repercutido"},
                 {15, "Entidad del plan de pensiones"},
                 {16, "Contribuciones empresariales"},
                 {17, "Movilidad geográfica"},
                 {18, "Rentas exentas"},
                 {19, "Calcular"},
                 {20, "Derechos de autor"},
                 {21, "Aportaciones a patrimonio protegido"},
                 {22, "Contribuciones a seguros de dependencia"},
                 {23, "Entidad aseguradora"},
                 {24, "Entidad (decisión del trabajador)"},
                 {25, "Aportaciones por decisión del trabajador"}});
}

TransFis::TransFis(PuertoMnt& puerto, QWidget* padre) : FormularioSeccionMnt(puerto, 7, QStringLiteral("Imputaciones A.T.E y U.T.E."), padre) {
  // Not "loading a record" from the start, before the table is opened.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  ColumnaCampos(kIzquierda, kArriba, kRotulo, kCampo,
                {{0, "Entidad"},
                 {1, "Perceptor"},
                 {2, "% de participación"},
                 {3, "Criterio de imputación temporal"},
                 {4, "NIF de la entidad"},
                 {7, "Clase de activo (Patrimonio)"},
                 {8, "Valor (Patrimonio)"},
                 {9, "Base imponible imputada"},
                 {10, "Base deducción Ceuta y Melilla"},
                 {12, "Deducción doble imposición internacional"},
                 {13, "Deducción inversión empresarial"},
                 {14, "Deducción creación de empleo"}});
  ColumnaCampos(kDerecha, kArriba, kRotulo, kCampo,
                {{17, "Retenciones e ingresos a cuenta"},
                 {19, "Relación laboral (derechos de imagen)"},
                 {20, "Importe derechos de imagen"},
                 {21, "Doble imposición derechos de imagen"},
                 {22, "Ingreso a cuenta derechos de imagen"},
                 {23, "Entidad no residente"},
                 {24, "Valor liquidativo"},
                 {25, "Valor de adquisición"},
                 {26, "Rentas positivas imputadas"},
                 {27, "Impuestos análogos satisfechos"},
                 {28, "Doble imposición de dividendos"},
                 {29, "Calcular"}});
  SinManejadoresImagenes(true, true, true);
}

Reducciones::Reducciones(PuertoMnt& puerto, QWidget* padre)
    : FormularioSeccionMnt(puerto, 9, QStringLiteral("Reducciones de la Base General"), padre) {
  ColumnaCampos(kIzquierda, kArriba, kRotulo, kCampo,
                {{0, "Entidad"},
                 {1, "Perceptor"},
                 {2, "Aportaciones propias"},
                 {3, "NIF del discapacitado"},
                 {4, "Aportaciones a favor de discapacitados"},
                 {5, "Aportaciones al plan del cónyuge"},
                 {6, "Aportaciones de parientes"},
                 {7, "NIF del perceptor de la anualidad"},
                 {8, "Nombre del perceptor"},
                 {9, "Anualidades por alimentos a hijos"}});
  ColumnaCampos(kDerecha, kArriba, kRotulo, kCampo,
                {{10, "Pensión compensatoria al cónyuge"},
                 {11, "Calcular"},
                 {12, "Aportaciones de deportistas"},
                 {13, "Aportaciones a patrimonios protegidos"},
                 {14, "Cuotas a partidos políticos"},
                 {15, "Identificación de no residente"},
                 {16, "Aportaciones del cónyuge pendientes"},
                 {17, "Aportaciones como promotor"},
                 {18, "NIF del otro progenitor"},
                 {19, "Aportaciones del trabajador a la empresa"}});
  CamposNif({3, 7, 18});
}

QList<ReglaValidacion> Trabajo::ReglasValidacion() const { return ReglasTrabajo(); }
QList<ReglaValidacion> TransFis::ReglasValidacion() const { return ReglasTransFis(); }
QList<ReglaValidacion> Reducciones::ReglasValidacion() const { return ReglasReducciones(); }

}  // namespace vex
