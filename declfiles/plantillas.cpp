#include "declfiles/plantillas.h"

#include <QFile>
#include <memory>
#include <utility>

#include "platform/base/ansi.h"
#include "platform/base/currency.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/ficheros.h"
#include "shell/xml_texto.h"

namespace vex {

TablaPlantilla PlantillaImpresion;

void TablaPlantilla::Limpiar(int paginas) {
  paginas_ = paginas < 0 ? 0 : paginas;
  lugar_.assign(std::size_t(kItems) * std::size_t(paginas_ + 1), 0);
  items_.clear();
  entregado_.assign(lugar_.size(), false);
  entregados_.clear();
  origen_ = 0;
}

std::size_t TablaPlantilla::Indice(int item, int pagina) const {
  if (item < 0 || item >= kItems || pagina < 0 || pagina > paginas_)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return std::size_t(pagina) * kItems + std::size_t(item);
}

PlantillaItem& TablaPlantilla::Item(int item, int pagina) {
  const std::size_t i = Indice(item, pagina);
  if (!entregado_[i]) {
    entregado_[i] = true;
    entregados_.push_back(std::uint32_t(i));
  }
  if (lugar_[i] == 0) {
    items_.emplace_back();
    lugar_[i] = std::uint32_t(items_.size());
  }
  return items_[lugar_[i] - 1];
}

namespace {
const PlantillaItem kItemVacio{};

// The item as it was. Most items handed out come back unchanged, and a text still shares its
// original's buffer until it is changed (the copies share it), or is empty as it was: only the
// texts changed are copied back, sparing the others' reference counts.
void Volver(PlantillaItem& item, const PlantillaItem& original) {
  const auto texto = [](QString& t, const QString& o) {
    const bool igual = t.isSharedWith(o) || (t.isEmpty() && o.isEmpty() && t.isNull() == o.isNull());
    if (!igual) t = o;
  };
  texto(item.CodigoEspecial, original.CodigoEspecial);
  texto(item.TipoValor, original.TipoValor);
  texto(item.Campo, original.Campo);
  texto(item.TextoSiIgual, original.TextoSiIgual);
  texto(item.ValorComparado, original.ValorComparado);
  texto(item.PostProceso, original.PostProceso);
  texto(item.ClaveXml, original.ClaveXml);
  texto(item.ReglaVacio, original.ReglaVacio);
  item.Linea = original.Linea;
  item.InicioDetalle = original.InicioDetalle;
  item.Fuente = original.Fuente;
  item.Casilla = original.Casilla;
  item.Ancho = original.Ancho;
  item.Grupo = original.Grupo;
  item.FilasGrupo = original.FilasGrupo;
  item.CasillaAux = original.CasillaAux;
  item.Posicion = original.Posicion;
  item.Longitud = original.Longitud;
}
}  // namespace

const PlantillaItem& TablaPlantilla::Item(int item, int pagina) const {
  const std::uint32_t n = lugar_[Indice(item, pagina)];
  return n == 0 ? kItemVacio : items_[n - 1];
}

void TablaPlantilla::Restaurar(const TablaPlantilla& original) {
  if (original.lugar_.size() != lugar_.size()) {
    const std::uint64_t origen = origen_;
    *this = original;
    OlvidarEntregados();
    origen_ = origen;
    return;
  }
  for (const std::uint32_t i : entregados_) {
    // Every place handed out has an item here; one empty in the original reads empty again.
    const std::uint32_t n = original.lugar_[i];
    Volver(items_[lugar_[i] - 1], n == 0 ? kItemVacio : original.items_[n - 1]);
    entregado_[i] = false;
  }
  entregados_.clear();
}

void TablaPlantilla::OlvidarEntregados() {
  entregado_.assign(lugar_.size(), false);
  entregados_.clear();
}

const QStringList& TextosMarcados() {
  static const QStringList t = {QStringLiteral("\r\n"), QStringLiteral("[Página "), QStringLiteral("]"),
                                QStringLiteral(";"),    QStringLiteral("0"),        QStringLiteral("a"),
                                QStringLiteral("e"),    QStringLiteral("i"),        QStringLiteral("o"),
                                QStringLiteral("u")};
  return t;
}

// Control characters that no template holds and that are neither CR, LF nor TAB, so the stored
// file stays one line.
const QString& CaracteresMarcadores() {
  static const QString m = QString::fromLatin1("\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f", kMarcadores);
  return m;
}

QString ExpandirPlantilla(const QString& texto) {
  QString r = texto;
  for (int i = 0; i < kMarcadores; ++i) r.replace(CaracteresMarcadores()[i], TextosMarcados()[i]);
  return r;
}

QString CompactarPlantilla(const QString& texto) {
  // "[Página " goes before "]" and the vowels, which it holds.
  QString r = texto;
  for (int i = 0; i < kMarcadores; ++i) r.replace(TextosMarcados()[i], QString(CaracteresMarcadores()[i]));
  return r;
}

QString LeerFicheroTexto(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lineas = f.readAll().split('\n');
  // A final line end closes the last line; it does not open an empty one.
  if (lineas.size() > 1 && lineas.last().isEmpty()) lineas.removeLast();
  QByteArray ultima = lineas.isEmpty() ? QByteArray() : lineas.last();
  if (ultima.endsWith('\r')) ultima.chop(1);
  return DesdeAnsi(ultima);
}

void LeerSeccionClaves(const QString& texto, const QString& cabecera, std::vector<ParClave>& pares, int& encontrada) {
  encontrada = 0;
  const QString bloque = TextoEntre(texto, cabecera, QStringLiteral("\r\n["));
  if (bloque.isEmpty()) return;
  encontrada = 1;
  const QStringList lineas = bloque.split(QStringLiteral("\r\n"));
  pares.assign(std::size_t(lineas.size()), ParClave{});
  for (qsizetype i = 0; i + 1 < lineas.size(); ++i) {
    const QString& linea = lineas[i];
    const qsizetype igual = linea.indexOf(u'=');
    if (Recortar(linea).isEmpty() || igual < 0) continue;
    pares[std::size_t(i)] = {linea.left(igual), linea.mid(igual + 1)};
  }
}

int SepararCadena(const QString& texto, const QString& separador, QStringList& partes, int inicio) {
  int n = inicio;
  auto poner = [&](const QString& parte) {
    while (partes.size() <= n + 1) partes.append(QString());
    partes[n++] = parte;
  };
  qsizetype pos = 0;
  while (pos < texto.size()) {
    qsizetype q = texto.indexOf(separador, pos);
    if (q < 0) q = texto.size();
    poner(texto.mid(pos, q - pos));
    pos = q + separador.size();
    // A separator at the very end leaves one more, empty, part.
    if (q < texto.size() && pos >= texto.size()) poner(QString());
  }
  while (partes.size() <= n) partes.append(QString());
  partes[n] = QString();
  return n;
}

namespace {

// CInt of a text: blanks around are allowed; anything else that is no whole number is error 13,
// a number outside 16 bits error 6.
std::int16_t Entero16(const QString& texto) {
  bool ok = false;
  const qlonglong v = Recortar(texto).toLongLong(&ok);
  if (!ok) throw Error(err::TiposNoCoinciden, DescripcionError(err::TiposNoCoinciden));
  if (v < -32768 || v > 32767) throw Error(err::Desbordamiento, DescripcionError(err::Desbordamiento));
  return std::int16_t(v);
}

std::int16_t ConCero(const QString& texto) { return Entero16(QStringLiteral("0") + texto); }

void LlenarItem(PlantillaItem& it, const QString& valor) {
  QStringList c;
  const int n = SepararCadena(valor, QStringLiteral(";"), c, 0);
  // Column 16 must be there: the split always leaves column 17, empty, when it is left out.
  if (n < 17) throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  it.Linea = Entero16(c[0]);
  it.InicioDetalle = ConCero(c[1]);
  it.Fuente = ConCero(c[2]);
  it.CodigoEspecial = c[3];
  it.TipoValor = c[4];
  it.Casilla = ConCero(c[5]);
  it.Campo = c[6];
  it.Ancho = ConCero(c[7]);
  it.Grupo = ConCero(c[8]);
  it.FilasGrupo = std::int16_t(it.Grupo - 1);
  it.CasillaAux = ConCero(c[9]);
  it.TextoSiIgual = c[10];
  it.ValorComparado = c[11];
  it.Posicion = ConCero(c[12]);
  it.Longitud = ConCero(c[13]);
  it.PostProceso = c[14];
  ConCero(c[15]);  // read by the model-714 pass below
  it.ClaveXml = c[16];
  it.ReglaVacio = Recortar(c[17]);
}

}  // namespace

void LeerPlantilla(const QString& texto, int paginas, const QString& modelo, TablaPlantilla& tabla) {
  tabla.Limpiar(paginas);
  const bool es714 = modelo == QLatin1String("714");
  for (int pagina = 1; pagina <= paginas; ++pagina) {
    std::vector<ParClave> pares;
    int encontrada = 0;
    LeerSeccionClaves(texto, QStringLiteral("Página %1]\r\n").arg(pagina), pares, encontrada);
    if (!encontrada) continue;
    for (int i = 0; i + 1 < int(pares.size()); ++i) {
      PlantillaItem& it = tabla.Item(i, pagina);
      LlenarItem(it, pares[std::size_t(i)].valor);
      if (!es714) continue;
      if (it.TipoValor == QLatin1String("A")) it.Ancho = it.Longitud;
      if (it.Grupo >= 1) {
        QStringList c;
        SepararCadena(pares[std::size_t(i)].valor, QStringLiteral(";"), c, 0);
        const std::int16_t filas = ConCero(c[15]);
        it.Grupo = filas - 1 == 0 ? std::int16_t(1) : std::int16_t(filas - 1);
        it.FilasGrupo = filas == 0 ? std::int16_t(1) : filas;
      }
    }
  }
}

namespace {

PlantillasDeLaEjecucion* ejecucionActiva = nullptr;
std::uint64_t ultimoOrigen = 0;

// The template read from its file into PlantillaImpresion.
bool LeerPlantillaImpresion(const QString& ruta, int paginas, const QString& modelo) {
  PlantillaImpresion.Limpiar(paginas);
  if (!QFile::exists(ruta)) {
    MsgBox(QStringLiteral("Faltan ficheros necesarios para efectuar el listado.\n\n"
                          "Reinstale la última versión de la aplicación."),
           mb::Exclamacion, TituloAplicacion());
    return false;
  }
  LeerPlantilla(ExpandirPlantilla(LeerFicheroTexto(ruta)), paginas, modelo, PlantillaImpresion);
  return true;
}

}  // namespace

bool CargarPlantillaImpresion(const QString& ruta, int paginas, const QString& modelo) {
  if (ejecucionActiva) return ejecucionActiva->Cargar(ruta, paginas, modelo);
  return LeerPlantillaImpresion(ruta, paginas, modelo);
}

QString LeerPlantillaSecciones(const QString& ruta) {
  return ejecucionActiva ? ejecucionActiva->Secciones(ruta) : LeerFicheroCompleto(ruta);
}

QString PlantillasDeLaEjecucion::Secciones(const QString& ruta) {
  if (const auto leida = secciones_.find(ruta); leida != secciones_.end()) return leida->second;
  const QString texto = LeerFicheroCompleto(ruta);
  if (!texto.isEmpty()) secciones_.emplace(ruta, texto);
  return texto;
}

std::shared_ptr<const ElementosXml> ElementosDeSecciones(const QString& texto) {
  return ejecucionActiva ? ejecucionActiva->Elementos(texto) : std::make_shared<const ElementosXml>(texto);
}

std::shared_ptr<const ElementosXml> PlantillasDeLaEjecucion::Elementos(const QString& texto) {
  // The same buffer is the same text; another buffer is compared whole (a few times a file).
  for (const auto& e : elementos_)
    if (e->Texto().constData() == texto.constData() && e->Texto().size() == texto.size()) return e;
  for (const auto& e : elementos_)
    if (e->Texto() == texto) return e;
  auto nuevos = std::make_shared<const ElementosXml>(texto);
  // A run holds a few texts; past that many the first ones give way.
  constexpr std::size_t kTextos = 8;
  if (elementos_.size() == kTextos) elementos_.erase(elementos_.begin());
  elementos_.push_back(nuevos);
  return nuevos;
}

QString SeccionesCon(const QString& texto, const QString& clave, const QString& valor) {
  return ejecucionActiva ? ejecucionActiva->Con(texto, clave, valor) : QString(texto).replace(clave, valor);
}

QString PlantillasDeLaEjecucion::Con(const QString& texto, const QString& clave, const QString& valor) {
  for (const Reemplazada& r : reemplazadas_)
    if (r.origen.constData() == texto.constData() && r.origen.size() == texto.size() && r.clave == clave &&
        r.valor == valor)
      return r.texto;
  constexpr std::size_t kTextos = 8;
  if (reemplazadas_.size() == kTextos) reemplazadas_.erase(reemplazadas_.begin());
  reemplazadas_.push_back({texto, clave, valor, QString(texto).replace(clave, valor)});
  return reemplazadas_.back().texto;
}

struct PlantillasDeLaEjecucion::Leida {
  QString ruta, modelo;
  int paginas = 0;
  std::uint64_t origen = 0;
  TablaPlantilla original;
  TablaPlantilla trabajo;  // its working table while another template is in PlantillaImpresion
  bool aparcada = false;
};

PlantillasDeLaEjecucion::PlantillasDeLaEjecucion() : anterior_(ejecucionActiva) { ejecucionActiva = this; }

PlantillasDeLaEjecucion::~PlantillasDeLaEjecucion() {
  // The table stays as the last file left it, as after a load outside a run.
  if (instalada_ && PlantillaImpresion.origen_ == instalada_->origen) PlantillaImpresion.origen_ = 0;
  ejecucionActiva = anterior_;
}

void PlantillasDeLaEjecucion::Aparcar() {
  if (instalada_ && PlantillaImpresion.origen_ == instalada_->origen) {
    std::swap(PlantillaImpresion, instalada_->trabajo);
    instalada_->aparcada = true;
  }
  // Otherwise the table was cleared or loaded by other means: its working table is gone.
  instalada_ = nullptr;
}

bool PlantillasDeLaEjecucion::Cargar(const QString& ruta, int paginas, const QString& modelo) {
  Leida* leida = nullptr;
  for (const auto& l : leidas_)
    if (l->ruta == ruta && l->paginas == paginas && l->modelo == modelo) leida = l.get();
  if (!leida) {
    Aparcar();
    if (!LeerPlantillaImpresion(ruta, paginas, modelo)) return false;
    auto nueva = std::make_unique<Leida>();
    nueva->ruta = ruta;
    nueva->modelo = modelo;
    nueva->paginas = paginas;
    nueva->origen = ++ultimoOrigen;
    PlantillaImpresion.OlvidarEntregados();
    nueva->original = PlantillaImpresion;
    PlantillaImpresion.origen_ = nueva->origen;
    instalada_ = nueva.get();
    leidas_.push_back(std::move(nueva));
    return true;
  }
  if (leida != instalada_ || PlantillaImpresion.origen_ != leida->origen) {
    Aparcar();
    if (leida->aparcada) {
      std::swap(PlantillaImpresion, leida->trabajo);
      leida->trabajo = TablaPlantilla();
      leida->aparcada = false;
    } else {
      PlantillaImpresion = leida->original;
      PlantillaImpresion.origen_ = leida->origen;
    }
    instalada_ = leida;
  }
  PlantillaImpresion.Restaurar(leida->original);
  return true;
}

QString ImporteCompacto(const QString& valor) {
  // A text beyond any amount's digits compacts to nothing, as one that is no amount.
  std::optional<Currency> a;
  try {
    a = ImporteDesdeTexto(Recortar(valor));
  } catch (const std::exception&) {
  }
  if (!a || a->EsCero()) return {};
  // The whole part's digits; a fraction is dropped.
  const std::int64_t entero = (a->Diezmilesimas() < 0 ? -a->Diezmilesimas() : a->Diezmilesimas()) / Currency::kEscala;
  QString d = QString::number(entero);
  auto caracter = [](const QString& dos) { return DesdeAnsi(QByteArray(1, char(dos.toInt()))); };
  if (d.size() < 2) return {};
  if (*a > Currency::DesdeUnidades(9999999990LL)) {
    d.chop(3);
    if (d.size() < 4) return {};
    return caracter(d.left(2)) + d.mid(2, d.size() - 4) + caracter(d.right(2));
  }
  const QString cuerpo = (QStringLiteral("000000000") + d.left(d.size() - 2)).right(8);
  const QString codigo = d.right(2);
  const QString letra = codigo == QLatin1String("00") ? QString() : caracter(codigo);
  return a->Diezmilesimas() > 0 ? letra + cuerpo : cuerpo + letra;
}

}  // namespace vex
