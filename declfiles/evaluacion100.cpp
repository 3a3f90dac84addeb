#include "declfiles/evaluacion100.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/core/calculo.h"
#include "declfiles/plantillas.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "shell/errores.h"
#include "shell/ficheros_aeat.h"
#include "shell/xml_texto.h"

namespace vex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kUsoNoValidoDeNull = 94;

// Whether the text is that one: the item's kinds and values are compared thousands of times a
// file, mostly one character against one.
bool Igual(const QString& s, std::u16string_view t) {
  return std::size_t(s.size()) == t.size() && std::equal(t.begin(), t.end(), s.utf16());
}

// How an evaluation ends before the output steps.
enum class Fin { Salida, SinTocar };

// Whether the text is an amount with two decimals ("-?digits,dd") that is not zero.
bool ImporteNoNulo(QStringView t) {
  qsizetype i = t.startsWith(u'-') ? 1 : 0;
  const qsizetype inicio = i;
  bool alguno = false;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) alguno = alguno || t[i] != u'0';
  if (i == inicio || t.size() != i + 3 || t[i] != u',') return false;
  for (qsizetype k = i + 1; k < t.size(); ++k) {
    if (t[k] < u'0' || t[k] > u'9') return false;
    alguno = alguno || t[k] != u'0';
  }
  return alguno;
}

// The value as the file's field writes it, in capitals. An empty value is blank whatever the
// kind, and "0", which most items of the results part get, is written once for each kind and
// width: the formatter reads a number out of every text it is given.
QString CampoDelFichero(const QString& v, const QString& tipo, int longitud) {
  if (v.isEmpty()) return {};
  if (!Igual(v, u"0") || tipo.size() != 1) return CampoFicheroAEAT(ValorCampo(v), tipo, longitud, 0).trimmed().toUpper();
  thread_local std::map<std::pair<char16_t, int>, QString> ceros;
  const std::pair<char16_t, int> clave{tipo.front().unicode(), longitud};
  auto it = ceros.find(clave);
  if (it == ceros.end())
    it = ceros.emplace(clave, CampoFicheroAEAT(ValorCampo(v), tipo, longitud, 0).trimmed().toUpper()).first;
  return it->second;
}

// A box's placeholder, "#0123#": its last four digits. Made once for each box number an item
// names, since every item of every file asks for its own.
QString ClaveCasilla(int casilla) {
  const auto hacer = [](int c) { return u'#' + (QStringLiteral("0000") + QString::number(c)).right(4) + u'#'; };
  constexpr int kCasillas = 10000;
  if (casilla < 0 || casilla >= kCasillas) return hacer(casilla);
  thread_local std::vector<QString> claves(kCasillas);
  QString& clave = claves[std::size_t(casilla)];
  if (clave.isNull()) clave = hacer(casilla);
  return clave;
}

bool HayRegistro(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof();
}

class Evaluacion {
 public:
  Evaluacion(Fichero100& f, Bloque100& b, int pagina, int numero)
      : f_(f), b_(b), pagina_(pagina), numero_(numero), it_(PlantillaImpresion.Item(numero, pagina)) {}

  void Ejecutar() {
    const QString filaPersona = f_.c.TablasCalculo[18].IsOpen()
                                    ? f_.c.TablasCalculo[18].Field(QStringLiteral("Persona")).Texto().leftJustified(2, u' ', true)
                                    : QStringLiteral("  ");
    EvaluacionItem100 e{f_.c, pagina_, numero_, it_, f_.registros, b_.casillas, b_.casillasOtro, f_.conyugeComputa,
                        f_.plantilla, b_.bloque, f_.lineas, b_.clavePersona, b_.nifDeclarante, b_.nifConyuge,
                        b_.codigoTitular, filaPersona, f_.cotizaciones, f_.mesesCotizacion, f_.mesesMaternidad,
                        {}, {}, false, {}, 0};
    if (Valor(e) == Fin::SinTocar) return;
    Salida(e);
    if (e.restaurarTipo) {
      it_.TipoValor = e.tipoGuardado;
      it_.Longitud = e.anchoGuardado;
    }
  }

 private:
  Currency Box(int n) const { return Casilla100(b_.casillas, n); }
  jet::Recordset& Tabla(int k) { return f_.c.TablasCalculo.at(std::size_t(k)); }
  const RegistroPersona* Registro(int k) const {
    if (k < 0 || k >= int(f_.registros.size()) || !f_.registros[std::size_t(k)].existe) return nullptr;
    return &f_.registros[std::size_t(k)];
  }

  Fin Valor(EvaluacionItem100& e) {
    QString& v = e.valor;
    const int k = it_.Fuente;
    if (Igual(it_.CodigoEspecial, u"C+-")) {
      it_.TipoValor = Igual(it_.TipoValor, u"A") ? QStringLiteral("N") : QStringLiteral("A");
    } else if (!it_.CodigoEspecial.isEmpty()) {
      const auto& especiales = f_.codigos.especiales;
      const auto codigo = especiales.find(it_.CodigoEspecial);
      if (codigo == especiales.end() || !codigo->second) return Fin::SinTocar;
      return codigo->second(e) == PasoCodigo100::Salida ? Fin::Salida : Fin::SinTocar;
    }
    const QString& tipo = it_.TipoValor;
    if (k == 19) {
      if (!Igual(tipo, u"N")) return Fin::SinTocar;
      v = QStringLiteral("0");
      return Fin::Salida;
    }
    if (!it_.TextoSiIgual.isEmpty()) {
      // A comparison field without value reaches the error report.
      jet::Recordset& rs = Tabla(k);
      if (!HayRegistro(rs)) return Fin::Salida;
      const jet::Valor campo = rs.Field(it_.Campo);
      if (campo.EsNulo()) throw Error(kUsoNoValidoDeNull, DescripcionError(kUsoNoValidoDeNull));
      if (campo.AsString() == it_.ValorComparado) v = Igual(tipo, u"N") ? QStringLiteral("1") : it_.TextoSiIgual;
      return Fin::Salida;
    }
    if (it_.Casilla > 0 && Igual(tipo, u"N")) {
      if (!Box(it_.Casilla).EsCero()) v = TextoImporte100(Box(it_.Casilla));
      return Fin::Salida;
    }
    if (Igual(tipo, u"A")) {
      if (k >= 2) {
        jet::Recordset& rs = Tabla(k);
        if (HayRegistro(rs)) v = rs.Field(it_.Campo).Texto();
        return Fin::Salida;
      }
      const RegistroPersona* r = Registro(k);
      if (!r) return Fin::SinTocar;
      v = Recortar(r->Texto(it_.Campo));
      if (Igual(it_.Campo, u"Apellido2") && v.isEmpty()) return Fin::SinTocar;
      if (f_.conyugeComputa == 1 && k == 0 && v.trimmed().isEmpty())
        if (const RegistroPersona* otro = Registro(1)) v = Recortar(otro->Texto(it_.Campo));
      if (v.trimmed().isEmpty() && k == 0 && HayRegistro(Tabla(0))) {
        jet::Recordset& rs = Tabla(0);
        if (Igual(it_.Campo, u"RepresentanteApeNombre"))
          v = rs.Field(QStringLiteral("RepresentanteApellido1")).Texto() + u' ' +
              rs.Field(QStringLiteral("RepresentanteApellido2")).Texto() + u' ' +
              rs.Field(QStringLiteral("RepresentanteNombre")).Texto();
        else if (it_.Campo.startsWith(QLatin1String("Represen")))
          v = rs.Field(it_.Campo).Texto();
      }
      v = NormalizarTexto(v);
      if (Igual(v, u"0")) v.clear();
      return Fin::Salida;
    }
    if (Igual(tipo, u"P")) {
      v = TextoImporte100(Box(it_.Casilla) * 100);
      if (Igual(v.trimmed(), u"0,00")) return Fin::SinTocar;
      return Fin::Salida;
    }
    if (Igual(tipo, u"D")) {
      const Currency x = Box(it_.Casilla);
      if (x.Diezmilesimas() % Currency::kEscala == 0 && it_.Ancho == 7)
        v = (QString(13, u' ') + FormatoNumero(x, u"#")).right(13);
      else
        v = TextoImporte100(x);
      return Fin::Salida;
    }
    if (Igual(tipo, u"I")) {
      v = TextoNumeroPlano100(Box(it_.Casilla));
      it_.TipoValor = QStringLiteral("N");
      it_.Longitud = 13;
      if (Igual(v.trimmed(), u"99")) {
        v = QStringLiteral("VARIOS");
        it_.TipoValor = QStringLiteral("A");
      }
      return Fin::Salida;
    }
    if (Igual(tipo, u"N")) {
      v = QStringLiteral("0");
      if (k > 1) {
        jet::Recordset& rs = Tabla(k);
        if (!HayRegistro(rs)) return Fin::Salida;
        const jet::Valor campo = rs.Field(it_.Campo);
        if (campo.EsNulo()) throw Error(kUsoNoValidoDeNull, DescripcionError(kUsoNoValidoDeNull));
        v = campo.AsString();
        return Fin::Salida;
      }
      const RegistroPersona* r = Registro(k);
      if (!r) return Fin::Salida;
      v = r->Texto(it_.Campo);
      if (f_.conyugeComputa == 1 && k == 0 && v.trimmed().isEmpty())
        if (const RegistroPersona* otro = Registro(1)) v = otro->Texto(it_.Campo);
      return Fin::Salida;
    }
    return Fin::SinTocar;  // "F" and unknown kinds
  }

  void Salida(EvaluacionItem100& e) {
    QString& v = e.valor;
    const QString& tipo = it_.TipoValor;
    const bool numerico = Igual(tipo, u"N") || Igual(tipo, u"D") || Igual(tipo, u"P");
    if (!v.trimmed().isEmpty() && !Igual(v, u"0")) {
      if (numerico && it_.Ancho > 0 && v.trimmed().size() > it_.Ancho) v = v.trimmed().right(it_.Ancho);
      if (Igual(tipo, u"X"))
        if (const auto fecha = FechaDesdeTexto(v.trimmed())) v = FormatoFecha(*fecha, u"dd/mm/yyyy");
    }
    if (!it_.PostProceso.isEmpty()) {
      const auto& post = f_.codigos.postproceso;
      const auto codigo = post.find(it_.PostProceso);
      if (codigo != post.end() && codigo->second && codigo->second(e) == PasoCodigo100::SinTocarLinea) return;
    }
    if (!v.trimmed().isEmpty() && (numero_ > 1 || pagina_ == 9) && Igual(tipo, u"D") &&
        Igual(v.trimmed(), u"0,00"))
      v.clear();
    if (v.trimmed().isEmpty() &&
        (Igual(tipo, u"N") || Igual(tipo, u"X") || Igual(tipo, u"D")))
      v = QStringLiteral("0");
    // An amount text keeps its two decimals: only its comma becomes a point (the field
    // formatter would write the shortest number, "1234.5").
    if (Igual(tipo, u"D") && ImporteNoNulo(QStringView(v).trimmed()))
      v = v.trimmed().replace(u',', u'.');
    else
      v = CampoDelFichero(v, tipo, it_.Longitud);
    if (it_.ReglaVacio.isEmpty() && (v.isEmpty() || Igual(v, u"0"))) {
      v.clear();
    } else {
      if (Igual(it_.ReglaVacio, u"X")) it_.ReglaVacio.clear();
      f_.lineas.MarcarUsada(pagina_, b_.bloque);
    }
    QString& linea = f_.lineas.Linea(pagina_, b_.bloque, it_.Linea);
    if (linea.isEmpty() && !v.isEmpty()) ElementoPersona(linea);

    QString clave;
    if (!it_.ClaveXml.isEmpty()) {
      clave = u'#' + it_.ClaveXml + u'#';
      if (Igual(clave, u"#REDVIVI#") && Igual(v, u"2")) v.clear();
      if (Igual(clave, u"#NETOPOSI#") && Box(it_.Casilla) < Currency()) v.clear();
      if (Igual(clave, u"#NETONEGA#") && Box(it_.Casilla) > Currency()) v.clear();
    } else {
      clave = ClaveCasilla(it_.Casilla);
    }
    // The value goes into XML text: entities after every width cut, so that none is cut.
    Sustituir(linea, clave, EscaparXml(v));
    if (Igual(v, u"VARIOS") && pagina_ == 16) it_.TipoValor = QStringLiteral("N");
  }

  // Pages 1 to 4 take their person's element from the template when the line is first written.
  void ElementoPersona(QString& linea) {
    switch (pagina_) {
      case 1:
        linea = f_.Elemento(QStringLiteral("Declarante"));
        break;
      case 2: {
        const QString atributo = QStringLiteral("NORESIDENTE=\"#1110#\"");
        linea = f_.Elemento(QStringLiteral("Conyuge"), atributo);
        if (Box(1110).EsCero()) linea.replace(u' ' + atributo, QString());
        break;
      }
      case 3:
        if (Box(it_.Casilla).EsCero()) break;
        if (it_.Casilla == 141) {
          linea = QStringLiteral("\t\t<Hijos PH18=\"") +
                  (Box(1157) == Currency(1) ? QStringLiteral("SI") : QStringLiteral("NO")) + QStringLiteral("\">") +
                  kCrLf;
          f_.lineas.Linea(pagina_, b_.bloque, 12) = QStringLiteral("\t\t</Hijos>");
        }
        linea += f_.Elemento(QStringLiteral("Hijo"));
        break;
      case 4:
        if (Box(it_.Casilla).EsCero()) break;
        if (it_.Casilla == 1233) linea = QStringLiteral("\t\t<Ascendientes>") + kCrLf;
        linea += f_.Elemento(QStringLiteral("Ascendiente"));
        f_.lineas.Linea(pagina_, b_.bloque, 5) = QStringLiteral("\t\t</Ascendientes>");
        break;
      default:
        break;
    }
  }

  static void Sustituir(QString& linea, const QString& clave, const QString& v) {
    if (!v.isEmpty() || linea.isEmpty()) {
      linea.replace(clave, v);
      return;
    }
    const qsizetype p = linea.indexOf(clave) + 1;  // from 1, 0 when absent
    if (p < 3) return;
    const qsizetype abre = linea.lastIndexOf(u'<', p - 3);
    if (abre < 0) throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
    const QString nombre = linea.mid(abre + 1, p - 2 - (abre + 1));
    QuitarVacioEnLinea100(linea, nombre, p - 1, clave.size());
  }

  Fichero100& f_;
  Bloque100& b_;
  int pagina_, numero_;
  PlantillaItem& it_;
};

}  // namespace

void GeneradorImpresion100(Fichero100& f, Bloque100& b, int pagina, int numeroItem) {
  for (;;) {
    try {
      Evaluacion(f, b, pagina, numeroItem).Ejecutar();
      return;
    } catch (const Error& error) {
      // The report's routine text only when there is an error to report: an item is evaluated
      // thousands of times a run.
      const QString rutina = QStringLiteral("Rutina Generador de impresión pagina: %1,%2").arg(pagina).arg(numeroItem);
      if (TratarError(QString(), rutina, error) == te::Reintentar) continue;
      GeneracionAbortada = true;
      return;
    }
  }
}

QString Fichero100::Elemento(const QString& tag, const QString& atributo) {
  if (!elementos_ || elementos_->Texto().constData() != plantilla.constData() ||
      elementos_->Texto().size() != plantilla.size()) {
    elementos_ = ElementosDeSecciones(plantilla);
    plantilla = elementos_->Texto();  // the same text, now in the shared buffer
  }
  return elementos_->Extraer(tag, atributo);
}

namespace {

// The line of the text around position p: from the end of the line end before it (or the
// start) to the line end after it; -1 when none follows.
std::pair<qsizetype, qsizetype> LineaDe(const QString& texto, qsizetype p) {
  const qsizetype antes = p >= kCrLf.size() ? texto.lastIndexOf(kCrLf, p - kCrLf.size()) : -1;
  return {antes < 0 ? 0 : antes + kCrLf.size(), texto.indexOf(kCrLf, p)};
}

bool EnBlanco(const QString& texto, qsizetype desde, qsizetype hasta) {
  for (qsizetype c = desde; c < hasta; ++c)
    if (!texto[c].isSpace()) return false;
  return true;
}

}  // namespace

void QuitarVacioEnLinea100(QString& linea, const QString& nombre, qsizetype marca, qsizetype largo) {
  const QString par = u'<' + nombre + QStringLiteral("></") + nombre + u'>';
  if (!linea.endsWith(kCrLf)) {
    linea.remove(marca, largo);
    linea = QuitarElementoXml(linea, nombre);
    return;
  }
  // The placeholder's own element goes with it in one move when it is "<name>#KEY#</name>", and
  // its line when nothing else stands there; then the other empty elements of that name.
  qsizetype junta = -1;  // where that element stood: no other one is looked for across it
  const qsizetype abre = marca - nombre.size() - 2, cierra = marca + largo;
  if (abre >= 0 && QStringView(linea).mid(abre, nombre.size() + 2) == QStringView(par).left(nombre.size() + 2) &&
      QStringView(linea).mid(cierra, nombre.size() + 3) == QStringView(par).mid(nombre.size() + 2)) {
    const qsizetype fin = cierra + nombre.size() + 3;
    const auto [inicio, finLinea] = LineaDe(linea, abre);
    if (EnBlanco(linea, inicio, abre) && EnBlanco(linea, fin, finLinea)) {
      linea.remove(inicio, finLinea + kCrLf.size() - inicio);
    } else {
      linea.remove(abre, fin - abre);
      junta = abre;
    }
  } else {
    linea.remove(marca, largo);
  }
  for (qsizetype p = linea.indexOf(par); p >= 0; p = linea.indexOf(par, p)) {
    if (p < junta && p + par.size() > junta) {
      ++p;
      continue;
    }
    const auto [inicio, fin] = LineaDe(linea, p);
    if (EnBlanco(linea, inicio, p) && EnBlanco(linea, p + par.size(), fin)) {
      linea.remove(inicio, fin + kCrLf.size() - inicio);
      if (junta > inicio) junta -= fin + kCrLf.size() - inicio;
      p = inicio;
    } else {
      linea.remove(p, par.size());
      if (junta > p) junta -= par.size();
    }
  }
}

QString EscaparXml(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar ch : texto) {
    switch (ch.unicode()) {
      case u'&': r += QLatin1String("&amp;"); break;
      case u'<': r += QLatin1String("&lt;"); break;
      case u'>': r += QLatin1String("&gt;"); break;
      case u'"': r += QLatin1String("&quot;"); break;
      default: r += ch; break;
    }
  }
  return r;
}

}  // namespace vex
