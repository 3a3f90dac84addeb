/*
 * Works out the value of one page item and puts it into the page record as a fixed-width field.
 * GeneradorImpresion714 runs the evaluation in a retry loop; the evaluation follows either the
 * item's special code or the ordinary kinds, and a result to be written goes to EscribirCampo714,
 * which post-processes, formats and places it. The steps hand the text on in e.valor and may
 * change e.item and e.registro, so both are saved before the first attempt.
 */
#include "declfiles/codigos714.h"

#include <QDate>

#include "calc/core/calculo.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/plantillas.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/errores_jet.h"
#include "shell/ficheros_aeat.h"

namespace vex {

const RegistroPersona* Evaluacion714::Registro(int k) const {
  if (k < 0 || k >= int(registros.size()) || !registros[std::size_t(k)].existe) return nullptr;
  return &registros[std::size_t(k)];
}

QString Evaluacion714::CampoPersona(int k, const QString& campo) const {
  const RegistroPersona* r = Registro(k);
  QString v = r ? r->Texto(campo).trimmed() : QString();
  // Only record 0 falls back, and only with conyugeComputa at 1; a blank in another record stays
  // blank.
  if (v.isEmpty() && k == 0 && conyugeComputa == 1)
    if (const RegistroPersona* o = Registro(1)) v = o->Texto(campo).trimmed();
  return v;
}

QString Evaluacion714::CampoTabla(int k, const QString& campo) const {
  if (k < 0 || k >= int(c.TablasCalculo.size())) throw Error(9, DescripcionError(9));
  return CampoTexto100(c.TablasCalculo[std::size_t(k)], campo);
}

void PonerCampo(QString& registro, int posicion, int longitud, const QString& valor) {
  // Positions count from 1. Position 5, length 3 and "ABCDE" set indexes 4 to 6 to "ABC"; the
  // record never grows, and characters past its end are dropped.
  if (posicion < 1) return;
  const int n = std::min<int>(valor.size(), longitud);
  for (int i = 0; i < n && posicion - 1 + i < registro.size(); ++i) registro[posicion - 1 + i] = valor.at(i);
}

QDate LeerFecha714(const QString& texto) {
  const QString t = texto.trimmed();
  for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "d-M-yyyy", "yyyy-MM-dd"}) {
    // Ten characters are enough for a full date, so "2021-03-04 00:00:00" is read without its
    // time.
    const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return {};
}

namespace {

bool Blanco(const QString& v) { return v.trimmed().isEmpty(); }

// The ordinary kinds; false when nothing is written.
bool Ordinario(Evaluacion714& e) {
  // The order of the tests decides: source 19, then the comparison, then a numeric box, and only
  // then the kind by itself.
  const PlantillaItem& p = e.item;
  const int k = p.Fuente;
  const QString& tipo = p.TipoValor;
  QString& v = e.valor;
  if (k == 19) {
    if (tipo != QLatin1String("N")) return false;
    v = QStringLiteral("0");
    return true;
  }
  if (!p.TextoSiIgual.isEmpty()) {
    const QString campo = e.CampoTabla(k, p.Campo);
    // A mismatch still returns true, so the field is written: a numeric one ends up as "0" in the
    // write step.
    if (campo != p.ValorComparado) v.clear();
    else v = tipo == QLatin1String("N") ? QStringLiteral("1") : p.TextoSiIgual;
    return true;
  }
  if (p.Casilla > 0 && tipo == QLatin1String("N")) {
    const Currency x = e.Casilla(p.Casilla);
    if (x.EsCero()) {
      v.clear();
      return true;
    }
    e.paginaConDatos = true;
    v = TextoImporte714(x);
    return true;
  }
  if (tipo == QLatin1String("A")) {
    // Sources from 2 up are calculation tables; 0 and 1 are person records.
    if (k >= 2) {
      v = e.CampoTabla(k, p.Campo);
      return !Blanco(v) && v != QLatin1String(",");
    }
    if (!e.Registro(k)) return false;
    v = e.Registro(k)->Texto(p.Campo).trimmed();
    // Tested on the record's own value before CampoPersona can fall back, so a person without a
    // second surname does not receive the spouse's.
    if (p.Campo == QLatin1String("Apellido2") && v.isEmpty()) return false;
    v = e.CampoPersona(k, p.Campo);
    // Representative data missing from the person records is taken from table slot 0, where the
    // full name is joined from its three parts.
    if (v.isEmpty() && k == 0 && p.Campo.startsWith(QLatin1String("Represen"))) {
      if (p.Campo == QLatin1String("RepresentanteApeNombre"))
        v = e.CampoTabla(0, QStringLiteral("RepresentanteApellido1")) + u' ' +
            e.CampoTabla(0, QStringLiteral("RepresentanteApellido2")) + u' ' +
            e.CampoTabla(0, QStringLiteral("RepresentanteNombre"));
      else
        v = e.CampoTabla(0, p.Campo);
    }
    v = NormalizarTexto(v);
    if (v == QLatin1String("0")) v.clear();
    return !Blanco(v) && v != QLatin1String(",");
  }
  if (tipo == QLatin1String("N")) {
    if (k >= 2) {
      const jet::Recordset& rs = e.c.TablasCalculo[std::size_t(k)];
      v = TieneRegistro100(rs) ? CampoTexto100(rs, p.Campo) : QStringLiteral("0");
      return true;
    }
    v = e.Registro(k) ? e.CampoPersona(k, p.Campo) : QStringLiteral("0");
    return true;
  }
  if (tipo == QLatin1String("D")) {
    const Currency x = e.Casilla(p.Casilla);
    // With width 7 a whole amount drops its decimals: 1500 gives "1500" and 1500.5 gives
    // "1500,50", both right-aligned in 13 characters.
    v = x.Diezmilesimas() % Currency::kEscala == 0 && p.Ancho == 7 ? (QString(13, u' ') + FormatoNumero(x, u"#")).right(13)
                                                                  : TextoImporte714(x);
    return true;
  }
  if (tipo == QLatin1String("P")) {
    // The box holds a fraction: 0.125 is written as 12,50. A zero result writes nothing.
    v = TextoImporte714(e.Casilla(p.Casilla) * 100);
    return v.trimmed() != QLatin1String("0,00") && !Blanco(v);
  }
  if (tipo == QLatin1String("I")) {
    v = (QString(5, u' ') + FormatoNumero(e.Casilla(p.Casilla), u"0.000")).right(5);
    if (v.trimmed() == QLatin1String("0,000")) {
      // A zero rate leaves the field alone unless the auxiliary box holds an amount; then "VARIOS"
      // takes its place.
      if (e.Casilla(p.CasillaAux).EsCero()) return false;
      v = QStringLiteral("VARIOS");
    }
    return true;
  }
  return false;
}

void Evaluar(Evaluacion714& e) {
  e.valor.clear();
  e.segundoTexto.clear();
  PlantillaItem& p = e.item;
  if (p.CodigoEspecial == QLatin1String("C+-")) {
    // Swaps the kind in the item itself and goes on as an ordinary item: "A" becomes "N", anything
    // else becomes "A".
    p.TipoValor = p.TipoValor == QLatin1String("A") ? QStringLiteral("N") : QStringLiteral("A");
  } else if (!p.CodigoEspecial.isEmpty()) {
    const auto& especiales = e.codigos.especiales;
    const auto it = especiales.find(p.CodigoEspecial);
    // A code without an entry leaves the record as it was.
    if (it == especiales.end()) return;
    // A code that threw on an earlier attempt may have left saved values here, which must not be
    // put back over this item.
    e.restaurar.reset();
    if (it->second(e) == Paso714::Escribir) EscribirCampo714(e);
    if (e.restaurar) {
      p.TipoValor = e.restaurar->first;
      p.Longitud = std::int16_t(e.restaurar->second);
      e.restaurar.reset();
    }
    return;
  }
  if (Ordinario(e)) EscribirCampo714(e);
}

}  // namespace

void EscribirCampo714(Evaluacion714& e) {
  PlantillaItem& p = e.item;
  QString& v = e.valor;
  const QString& tipo = p.TipoValor;
  if (!Blanco(v) && v != QLatin1String("0")) {
    const QString t = v.trimmed();
    if ((tipo == QLatin1String("N") || tipo == QLatin1String("D") || tipo == QLatin1String("P")) && p.Ancho > 0 &&
        t.size() > p.Ancho)
      v = t.right(p.Ancho);
    if (tipo == QLatin1String("X")) {
      const QDate d = LeerFecha714(v);
      if (d.isValid()) v = d.toString(e.indiceModelo == 1 ? QStringLiteral("ddMMyyyy") : QStringLiteral("dd/MM/yyyy"));
    }
  }
  if (!p.PostProceso.isEmpty()) {
    const auto& post = e.codigos.postproceso;
    const auto it = post.find(p.PostProceso);
    // A post-processing code that returns false stops here, before the page is marked or the
    // record touched.
    if (it != post.end() && !it->second(e)) return;
  }
  // The first item of a page does not count as data, except on page 9; neither does a "0" or a
  // decimal "0,00".
  if ((e.numeroItem > 1 || e.pagina == 9) && !Blanco(v)) {
    if (tipo == QLatin1String("D") && v.trimmed() == QLatin1String("0,00")) v.clear();
    else if (v != QLatin1String("0")) e.paginaConDatos = true;
  }
  if (Blanco(v) && (tipo == QLatin1String("N") || tipo == QLatin1String("X"))) v = QStringLiteral("0");
  const int largo = p.Longitud;
  if (tipo == QLatin1String("D")) {
    if (largo == 4 || largo == 5 || largo == 9 || largo == 6) {
      // These lengths are formatted from the box again, so whatever post-processing left in valor
      // is not what gets written.
      const QString importe = FormatoNumero(e.Casilla(p.Casilla), u"#,##0.00").rightJustified(largo + 1, u' ');
      v = largo == 6 ? CampoFicheroAEAT2(importe, QStringLiteral("P"), 2, 4)
                     : CampoFicheroAEAT2(importe, QStringLiteral("P1"), largo - 2, 2);
    }
  } else if (p.Campo.compare(QLatin1String("TIPONUMERACION"), Qt::CaseInsensitive) != 0) {
    // A TIPONUMERACION field, in upper or lower case, skips this call and goes in as it stands.
    v = CampoFicheroAEAT2(v, tipo, largo, 0);
  }
  PonerCampo(e.registro, p.Posicion, largo, v);
}

void GeneradorImpresion714(Evaluacion714& e) {
  const QString rutina = QStringLiteral("Rutina Generador de impresión pagina: %1,%2").arg(e.pagina).arg(e.numeroItem);
  // A retry has to start from the same record and item; without the copy, a second pass over "C+-"
  // would swap the kind back.
  const QString registro = e.registro;
  const PlantillaItem item = e.item;
  for (;;) {
    try {
      Evaluar(e);
      return;
    } catch (const Error& error) {
      // A read without a current row skips the step.
      if (error.numero() == jet::err::SinRegistroActivo) return;
      // Any answer but retry sets the flag and returns normally, so callers learn of the failure
      // only through GeneracionAbortada.
      if (TratarError(QString(), rutina, error) != te::Reintentar) {
        GeneracionAbortada = true;
        return;
      }
      e.registro = registro;
      e.item = item;
    }
  }
}

}  // namespace vex
