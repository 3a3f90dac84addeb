// The checks of the regional-deductions rows. Every community's fields are on the one form, so
// the rules run over all of them whatever the taxpayer's community.
#include "entry/engine/validacion.h"
#include "entry/sections/dedauto.h"
#include "entry/sections/deducciones_cuota.h"

namespace vex {

namespace {

// The lessor's NIF: field 90 or the foreign identifier 178.
bool SinNif(const Validacion& v) { return (v.Texto(90) + v.Texto(178)).trimmed().isEmpty(); }
bool SinTitular(const Validacion& v) { return v.Vacio(1) && v.Vacio(2); }
bool UnTitular(const Validacion& v) { return v.Vacio(1) != v.Vacio(2); }
bool Positivo(const Validacion& v, std::initializer_list<int> campos) {
  for (int c : campos)
    if (v.Importe(c) > Currency()) return true;
  return false;
}

struct ImporteConNif {
  std::initializer_list<int> importes;
  const char* hallazgo;
  int foco;
};

}  // namespace

QList<ReglaValidacion> ReglasDedAuto() {
  static const char kArrendamiento[] = "Debe informar el NIF si ha informado importes por arrendamiento de vivienda habitual";
  static const char kMenores36[] =
      "Debe informar el NIF si ha informado importes por arrendamiento de vivienda habitual menores de 36 años. ";
  static const char kAlquiler[] = "Debe informar el NIF si ha informado importe por arrendamiento de vivienda habitual. ";
  auto nif = [](std::initializer_list<int> importes, const char* hallazgo, int foco = 90) -> ReglaValidacion {
    const std::vector<int> campos(importes);
    return [campos, hallazgo, foco](Validacion& v) {
      for (int c : campos)
        if (v.Importe(c) > Currency()) {
          if (SinNif(v)) v.Fallo(foco, QString::fromUtf8(hallazgo));
          return;
        }
    };
  };
  auto titular = [](int campo, bool siNo, bool exactamenteUno, const char* hallazgo) -> ReglaValidacion {
    return [campo, siNo, exactamenteUno, hallazgo](Validacion& v) {
      const bool aplica = siNo ? v.Recortado(campo) == QString::fromUtf8("Sí") : v.Importe(campo) > Currency();
      if (aplica && (exactamenteUno ? !UnTitular(v) : SinTitular(v))) v.Fallo(1, QString::fromUtf8(hallazgo));
    };
  };
  auto orden = [](int importe, int numero, const char* hallazgo) -> ReglaValidacion {
    return [importe, numero, hallazgo](Validacion& v) {
      if (v.Importe(importe) > Currency() && v.Entero(numero) == 0) v.Fallo(numero, QString::fromUtf8(hallazgo));
    };
  };
  return QList<ReglaValidacion>(
      {[](Validacion& v) { v.ComprobarFecha(204); },
       [](Validacion& v) {
         if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Informar la descripción."));
       },
       nif({63, 48}, kArrendamiento), nif({194}, kArrendamiento), nif({61}, kArrendamiento),
       titular(270, true, true, "Para la ded. por inicio de actividad debe estar informado un perceptor."),
       titular(271, false, true, "Para la ded. por gastos de transporte debe estar informado un perceptor."),
       nif({73}, kArrendamiento), nif({139, 146}, kMenores36), nif({123, 124}, kMenores36),
       nif({80}, "Debe informar el NIF de la persona empleada si ha informado importe por cuidado de hijos. "),
       nif({173},
           "Debe informar el NIF de la persona empleada del hogar si ha informado sus cuotas a la Seg.Social. "),
       nif({81}, kAlquiler),
       titular(32, true, false,
               "Debe indicar que titular tiene más de un pagador y esta obligado a presentar la declaración. "),
       nif({208, 197}, kAlquiler),
       orden(8, 57, "Debe informar el número de orden para los hijos nacidos en el ejercicio. "),
       orden(58, 130, "Debe informar el número de orden para los hijos nacidos en los ejercicios 2018/2019. "),
       titular(111, false, false, "Debe indicar que titular es el contribuyente minusvalido. "),
       nif({86}, kAlquiler), nif({85}, kAlquiler), nif({76}, kAlquiler),
       nif({75, 262}, "Debe informar el NIF si ha informado importe de guarderias o centros infantiles "),
       nif({277}, kAlquiler), nif({45}, kAlquiler, 45),
       [](Validacion& v) {
         if (Positivo(v, {294}) && Positivo(v, {296}))
           v.Fallo(294, QStringLiteral("Los importes por adquisición de viv.habitual son incompatible con los "
                                       "intereses satisfechos. "));
       },
       titular(298, false, false, "Debe indicar que titular es la mujer trabajadora. ")});
}

QList<ReglaValidacion> DedAuto::ReglasValidacion() const { return ReglasDedAuto(); }

}  // namespace vex
