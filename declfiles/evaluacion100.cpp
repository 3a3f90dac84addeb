#include "declfiles/evaluacion100.h"

#include <QHash>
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
  return std::size_t(s.size()) == t.size() && std::equal(t.begin(), t.end(), reinterpret_cast<const char16_t*>(s.constData()));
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

// A number's text as the boxes and the tables give it: "-?digits[,digits]" between blanks, of
// at most fifteen digits, which the formatter reads through a double that keeps them all. Written
// here as it writes such a number for a field of kind "N" or "D": whole units, the half away
// from zero, for a short "N" field; else the digits the number has, with a point. Nothing for
// any other text.
std::optional<QString> NumeroDelFichero(QStringView v, const QString& tipo, int longitud) {
  if (!Igual(tipo, u"N") && !Igual(tipo, u"D")) return std::nullopt;
  qsizetype a = 0, b = v.size();
  while (a < b && v[a] == u' ') ++a;
  while (b > a && v[b - 1] == u' ') --b;
  const bool negativo = a < b && v[a] == u'-';
  if (negativo) ++a;
  qsizetype coma = -1;
  for (qsizetype i = a; i < b; ++i) {
    if (v[i] == u',' && coma < 0 && i > a && i + 1 < b) coma = i;
    else if (v[i] < u'0' || v[i] > u'9') return std::nullopt;
  }
  if (a == b) return std::nullopt;
  const qsizetype finEntero = coma < 0 ? b : coma, inicioFraccion = coma < 0 ? b : coma + 1;
  if (finEntero - a + b - inicioFraccion > 15) return std::nullopt;
  qsizetype e = a, finFraccion = b;
  while (e < finEntero && v[e] == u'0') ++e;
  while (finFraccion > inicioFraccion && v[finFraccion - 1] == u'0') --finFraccion;
  QString r;
  if (Igual(tipo, u"D") || (longitud >= 11 && longitud <= 15)) {
    if (negativo && (e < finEntero || inicioFraccion < finFraccion)) r += u'-';
    if (e == finEntero) r += u'0';
    else r += v.mid(e, finEntero - e);
    if (inicioFraccion < finFraccion) {
      r += u'.';
      r += v.mid(inicioFraccion, finFraccion - inicioFraccion);
    }
    return r;
  }
  QString entero = v.mid(e, finEntero - e).toString();
  if (inicioFraccion < b && v[inicioFraccion] >= u'5') {
    qsizetype i = entero.size() - 1;
    while (i >= 0 && entero[i] == u'9') entero[i--] = u'0';
    if (i >= 0) entero[i] = QChar(entero[i].unicode() + 1);
    else entero.prepend(u'1');
  }
  if (entero.isEmpty()) return QStringLiteral("0");
  if (negativo) r += u'-';
  return r + entero;
}

}  // namespace

// The value as the file's field writes it, in capitals. An empty value is blank whatever the
// kind, and "0", which most items of the results part get, is written once for each kind and
// width: the formatter reads a number out of every text it is given.
QString CampoDelFichero100(const QString& v, const QString& tipo, int longitud) {
  if (v.isEmpty()) return {};
  if (!Igual(v, u"0") || tipo.size() != 1) {
    if (std::optional<QString> numero = NumeroDelFichero(v, tipo, longitud)) return *std::move(numero);
    return CampoFicheroAEAT(ValorCampo(v), tipo, longitud, 0).trimmed().toUpper();
  }
  thread_local std::map<std::pair<char16_t, int>, QString> ceros;
  const std::pair<char16_t, int> clave{tipo.front().unicode(), longitud};
  auto it = ceros.find(clave);
  if (it == ceros.end())
    it = ceros.emplace(clave, CampoFicheroAEAT(ValorCampo(v), tipo, longitud, 0).trimmed().toUpper()).first;
  return it->second;
}

namespace {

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

// An item's own placeholder, "#KEY#": made once for each key, since every file's items ask for
// theirs (the keys are the layout's, a few thousand at most).
QString ClaveXml(const QString& nombre) {
  thread_local QHash<QString, QString> claves;
  auto it = claves.constFind(nombre);
  if (it == claves.constEnd()) it = claves.insert(nombre, u'#' + nombre + u'#');
  return *it;
}

bool HayRegistro(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof();
}

class Evaluacion {
 public:
  Evaluacion(Fichero100& f, Bloque100& b, int pagina, int numero)
      : f_(f), b_(b), pagina_(pagina), numero_(numero), it_(PlantillaImpresion.Item(numero, pagina)) {}

  void Ejecutar() {
    const QString filaPersona =
        f_.personaFila ? *f_.personaFila
        : f_.c.TablasCalculo[18].IsOpen()
            ? f_.c.TablasCalculo[18].Field(QStringLiteral("Persona")).Texto().leftJustified(2, u' ', true)
            : QStringLiteral("  ");
    EvaluacionItem100 e{f_.c, pagina_, numero_, it_, f_.registros, b_.casillas, b_.casillasOtro, f_.conyugeComputa,
                        f_.plantilla, b_.bloque, f_.lineas, b_.clavePersona, b_.nifDeclarante, b_.nifConyuge,
                        b_.codigoTitular, filaPersona, f_.cotizaciones, f_.mesesCotizacion, f_.mesesMaternidad,
                        {}, {}, false, {}, 0, f_.busquedas ? &*f_.busquedas : nullptr,
                        f_.claveRenta ? &*f_.claveRenta : nullptr};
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
    // The value's text without its blanks, looked at without a copy.
    const auto recortado = [&v] { return QStringView(v).trimmed(); };
    if (!recortado().isEmpty() && !Igual(v, u"0")) {
      if (numerico && it_.Ancho > 0 && recortado().size() > it_.Ancho) v = recortado().right(it_.Ancho).toString();
      if (Igual(tipo, u"X"))
        if (const auto fecha = FechaDesdeTexto(recortado())) v = FormatoFecha(*fecha, u"dd/mm/yyyy");
    }
    if (!it_.PostProceso.isEmpty()) {
      const auto& post = f_.codigos.postproceso;
      const auto codigo = post.find(it_.PostProceso);
      if (codigo != post.end() && codigo->second && codigo->second(e) == PasoCodigo100::SinTocarLinea) return;
    }
    if ((numero_ > 1 || pagina_ == 9) && Igual(tipo, u"D") && recortado() == u"0,00") v.clear();
    if (recortado().isEmpty() && (Igual(tipo, u"N") || Igual(tipo, u"X") || Igual(tipo, u"D")))
      v = QStringLiteral("0");
    // An amount text keeps its two decimals: only its comma becomes a point (the field
    // formatter would write the shortest number, "1234.5").
    if (Igual(tipo, u"D") && ImporteNoNulo(recortado()))
      v = recortado().toString().replace(u',', u'.');
    else
      v = CampoDelFichero100(v, tipo, it_.Longitud);
    if (it_.ReglaVacio.isEmpty() && (v.isEmpty() || Igual(v, u"0"))) {
      v.clear();
    } else {
      if (Igual(it_.ReglaVacio, u"X")) it_.ReglaVacio.clear();
      f_.lineas.MarcarUsada(pagina_, b_.bloque);
    }
    LineaDeclaracion& linea = f_.lineas.LineaDe(pagina_, b_.bloque, it_.Linea);
    if (!v.isEmpty() && linea.Vacia()) ElementoPersona(linea.Texto());

    QString clave;
    if (!it_.ClaveXml.isEmpty()) {
      clave = ClaveXml(it_.ClaveXml);
      if (Igual(clave, u"#REDVIVI#") && Igual(v, u"2")) v.clear();
      if (Igual(clave, u"#NETOPOSI#") && Box(it_.Casilla) < Currency()) v.clear();
      if (Igual(clave, u"#NETONEGA#") && Box(it_.Casilla) > Currency()) v.clear();
    } else {
      clave = ClaveCasilla(it_.Casilla);
    }
    // The value goes into XML text: entities after every width cut, so that none is cut.
    linea.Sustituir(clave, EscaparXml(v));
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

QString EscaparXml(const QString& texto) {
  // Most values have nothing to escape: they are given back as they are, without a copy.
  const auto especial = [](QChar ch) { return ch == u'&' || ch == u'<' || ch == u'>' || ch == u'"'; };
  if (std::none_of(texto.begin(), texto.end(), especial)) return texto;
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
