#include "entry/register/selectores.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

#include "editions/edicion.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "shell/form_inicializar.h"
#include "entry/engine/secciones.h"
#include "entry/register/entrada_datos.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/ficheros.h"
#include "shell/globales.h"

namespace vex {

struct DefSelector {
  // How an accepted line's part is cut from the shown line.
  enum class Parte {
    Primeros5,   // the first 5 characters, trimmed
    Primeros2,   // the first 2 characters, trimmed
    Todo,        // the whole line, trimmed
    Z2,          // "Z" + the first 2 characters
    Desde4,      // from column 4, trimmed
    Desde6,      // from column 6, trimmed
    Desde8,      // from column 8, trimmed
    Delegacion,  // the delegation of the first two characters read as a number
  };

  struct Destino {
    int campo;
    Parte parte;
  };

  // What a mode writes: up to three fields of the caller.
  struct Modo {
    const char* modo;
    std::vector<Destino> destinos;
  };

  // How a file line becomes a list line.
  enum class Lectura {
    ConBlancas,  // as read, blank lines too
    TalCual,     // as read
    Rioja,       // code (columns 1-4), one blank, the name (from column 7) in capitals
    Epigrafe,    // lines of the Argumento's activity kind: code (columns 2-5), one blank, description
    Autonomia,   // code (columns 1-2), two blanks, the name (from column 4)
    Admon,       // offices only: code (columns 1-5), two blanks, the name (from column 6)
  };

  const char* nombre;
  const char* titulo;
  const char* fichero;
  const char* ficheroUE;  // the file in modes "U" and "UE", when another
  const char* aviso;      // the first line of the missing-file message
  Lectura lectura;
  bool alActivar;  // the list depends on the mode or the argument: read at activation
  std::vector<Modo> modos;
};

namespace {

using Parte = DefSelector::Parte;
using Lectura = DefSelector::Lectura;
using Modo = DefSelector::Modo;
using Destino = DefSelector::Destino;

const QString kInformacion = QStringLiteral("Información");

// The municipality picker answers its choice whatever its mode.
constexpr char kMunicipios[] = "TipoMUNI";

const std::vector<DefSelector>& Selectores() {
  static const std::vector<DefSelector> defs = {
      {"TipoDeVia", "Seleccione tipo vía", "TIPOVIA.TAB", nullptr, "No se encuentra el fichero de tipo de vías:",
       Lectura::ConBlancas, false, {{"D", {{6, Parte::Primeros5}}}, {"UF", {{15, Parte::Primeros5}}}}},
      {"TipoPAIS",
       "Seleccione el País",
       "PAISES.TXT",
       "UEPAISES.TXT",
       "No se encuentra el fichero de Países:",
       Lectura::TalCual,
       true,
       {{"U", {{46, Parte::Todo}}},
        {"UE", {{54, Parte::Todo}}},
        {"M", {{34, Parte::Z2}}},
        {"O", {{34, Parte::Z2}}},
        {"D", {{54, Parte::Primeros2}, {47, Parte::Desde4}}},
        {"UF", {{51, Parte::Primeros2}, {52, Parte::Desde4}}}}},
      {kMunicipios, "Seleccione la población", "MUNICIPIOS.TAB", nullptr, "No se encuentra el fichero de Municipios:",
       Lectura::TalCual, false, {}},
      {"TipoMUNI_Rioja", "RIOJA - Seleccione la Población", "MUNICIPIOS_RIOJA.TAB", nullptr,
       "No se encuentra el fichero de municipios:", Lectura::Rioja, true, {{"DEDAUTO", {{152, Parte::Primeros5}}}}},
      {"TipoEPIGRAFE", "Seleccione el epígrafe", "EPIGRAFE.TAB", nullptr, "No se encuentra el fichero de Epígrafes:",
       Lectura::Epigrafe, true, {{"DIRECTA", {{3, Parte::Primeros5}, {7, Parte::Desde6}}}}},
      {"TipoAUTONOMIA", "Seleccione la Autonomía", "AUTONOMIAS.TAB", nullptr,
       "No se encuentra el fichero de Autonomías:", Lectura::Autonomia, false,
       {{"D", {{29, Parte::Primeros2}}}, {"UF", {{25, Parte::Primeros2}}}}},
      {"TipoADMON",
       "Seleccione la Administración",
       "ADMON.TAB",
       nullptr,
       "No se encuentra el fichero de Administraciones:",
       Lectura::Admon,
       false,
       {{"D", {{16, Parte::Primeros5}, {17, Parte::Desde8}, {18, Parte::Delegacion}}}}},
  };
  return defs;
}

const DefSelector* BuscarDef(const QString& nombre) {
  for (const DefSelector& d : Selectores())
    if (nombre == QLatin1String(d.nombre)) return &d;
  return nullptr;
}

// The file's lines without their breaks; a final break ends the last line, it opens none.
QStringList Lineas(const QString& texto) {
  QString t = texto;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(u'\r', u'\n');
  if (t.endsWith(u'\n')) t.chop(1);
  if (t.isEmpty()) return {};
  return t.split(u'\n');
}

// A two-character number 0 to 100, else nothing.
std::optional<int> Numero(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 100) return std::nullopt;
  return n;
}

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

QString RutaTabla(const QString& fichero) { return RutaAplicacion + EdicionActual().Campana() + u'/' + fichero; }

// PROVINCIAS.TAB cut at every line break and tab: province n is element 2n - 1.
QStringList LeerProvincias(const QString& ruta) {
  QString texto = LeerFicheroCompleto(ruta);
  texto.replace(QLatin1String("\r\n"), QLatin1String(";"));
  for (const QChar c : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n')}) texto.replace(c, u';');
  return texto.split(u';');
}

// A municipality line as the picker answers it: code;name;province;.
QString RespuestaMunicipio(const QString& linea, const QStringList& provincias) {
  const int n = int(Val(linea.left(2)));
  const QString provincia = n >= 1 && n <= 52 ? Recortar(provincias.value(2 * n - 1)) : QString();
  return linea.left(5) + u';' + Recortar(linea.mid(6)) + u';' + provincia + u';';
}

}  // namespace

SelectorLista::SelectorLista(const QString& nombre, QWidget* llamador, QWidget* padre)
    : QDialog(padre), def_(BuscarDef(nombre) ? *BuscarDef(nombre) : Selectores().front()), llamador_(llamador) {
  setObjectName(QString::fromLatin1(def_.nombre));
  setWindowTitle(QString::fromUtf8(def_.titulo));
  const bool municipios = objectName() == QLatin1String(kMunicipios);
  etiqueta_ = CrearEtiqueta(this, QStringLiteral("Label1"), QStringLiteral("&Buscar..."), QRect(12, 10, 80, 24));
  cmp_ = new QLineEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp"));
  cmp_->setGeometry(96, 10, municipios ? 232 : 340, 24);
  etiqueta_->setBuddy(cmp_);
  if (municipios) {
    siguiente_ = new QPushButton(QStringLiteral("&Siguiente"), this);
    siguiente_->setObjectName(QStringLiteral("CmSig"));
    siguiente_->setAutoDefault(false);
    siguiente_->setGeometry(336, 8, 100, 28);
    connect(siguiente_, &QPushButton::clicked, this, [this] { BuscarTextoEnLista(); });
  }
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("List1"));
  lista_->setGeometry(12, 44, 424, 280);
  lista_->setUniformItemSizes(true);
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { PasarSeleccion(); });
  cmp_->installEventFilter(this);
  lista_->installEventFilter(this);
  setFixedSize(448, 336);
  AjustarAnchosATextos(*this);
  for (QWidget* w : {static_cast<QWidget*>(cmp_), static_cast<QWidget*>(lista_)}) {
    FijarColorTexto(*w, ColorTexto);
    FijarColorFondo(*w, ColorTema5);
  }
  FormInicializar(*this, 0, 0, !municipios, true);
  if (objectName() == QLatin1String("TipoADMON")) move(pos() + QPoint(Pixeles(2500), 0));
  if (!def_.alActivar) Cargar();
}

SelectorLista::~SelectorLista() = default;

bool SelectorLista::LeerLineas(const QString& fichero, const QString& aviso, QStringList& lineas) const {
  // The edition folder and a fixed name: nothing of the path comes from the user.
  const QString ruta = RutaTabla(fichero);
  if (!ExisteFichero(ruta)) {
    PunteroNormal();
    MsgBox(aviso + QStringLiteral("\n\n") + ruta +
               QStringLiteral("\n\nIntente reinstalar la aplicación o contacte con VEX Revazazadez."),
           mb::Informacion, kInformacion);
    return false;
  }
  lineas = Lineas(LeerFicheroCompleto(ruta));
  return true;
}

void SelectorLista::Cargar() {
  cargada_ = true;
  const bool ue = modo_ == QLatin1String("U") || modo_ == QLatin1String("UE");
  const QString fichero = QString::fromLatin1(ue && def_.ficheroUE ? def_.ficheroUE : def_.fichero);
  QStringList lineas;
  if (!LeerLineas(fichero, QString::fromUtf8(def_.aviso), lineas)) return;
  QStringList mostradas;
  for (const QString& l : lineas) {
    if (def_.lectura != Lectura::ConBlancas && Recortar(l).isEmpty()) continue;
    switch (def_.lectura) {
      case Lectura::ConBlancas:
      case Lectura::TalCual: mostradas << l; break;
      case Lectura::Rioja: mostradas << l.left(4) + u' ' + Recortar(l.mid(6)).toUpper(); break;
      case Lectura::Epigrafe:
        // The code keeps its four columns, so that the description starts at column 6.
        if (l.left(1) == Recortar(argumento_))
          mostradas << Recortar(l.mid(1, 4)).leftJustified(4) + u' ' + Recortar(l.mid(5));
        break;
      case Lectura::Autonomia: mostradas << Recortar(l.left(2)) + QStringLiteral("  ") + Recortar(l.mid(3)); break;
      case Lectura::Admon: {
        const QString codigo = Recortar(l.left(5));
        const QString nombre = Recortar(l.mid(5));
        if (codigo.size() == 2) {
          if (const auto n = Numero(codigo)) delegaciones_[std::size_t(*n)] = nombre;
        } else {
          mostradas << codigo.leftJustified(5) + QStringLiteral("  ") + nombre;
        }
        break;
      }
    }
  }
  lista_->addItems(mostradas);
  // A kind the file carries no headings of would open nothing and say nothing.
  if (def_.lectura == Lectura::Epigrafe && mostradas.isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("No hay epígrafes de este tipo de actividad en el fichero de Epígrafes:\n\n") +
               RutaTabla(fichero),
           mb::Informacion, kInformacion);
  }
  if (objectName() == QLatin1String(kMunicipios)) {
    const QString ruta = RutaTabla(QStringLiteral("PROVINCIAS.TAB"));
    if (!ExisteFichero(ruta)) {
      LeerLineas(QStringLiteral("PROVINCIAS.TAB"), QStringLiteral("No se encuentra el fichero de Provincias:"),
                 lineas);
      return;
    }
    provincias_ = LeerProvincias(ruta);
  }
}

bool SelectorLista::Form_Activate() {
  if (activada_) return lista_->count() > 0;
  activada_ = true;
  PunteroNormal();
  if (def_.alActivar && !cargada_) Cargar();
  if (lista_->count() == 0) return false;
  lista_->setCurrentRow(0);
  const bool conInicio = objectName() == QLatin1String(kMunicipios) || objectName() == QLatin1String("TipoMUNI_Rioja");
  if (conInicio && !Recortar(argumento_).isEmpty()) cmp_->setText(Recortar(argumento_));
  return true;
}

void SelectorLista::BuscarTextoEnLista() {
  if (Recortar(cmp_->text()).isEmpty()) return;
  // Typed without accents or in lower case it still finds "VALÈNCIA".
  const QString buscado = Recortar(TextoComparable(cmp_->text()));
  // The lines holding the text, those that are exactly it (their name or their code) first:
  // "MADRID" is Madrid before "HUMANES DE MADRID", "28079" its own line.
  std::vector<int> halladas, otras;
  for (int i = 0; i < lista_->count(); ++i) {
    const QString linea = Recortar(TextoComparable(lista_->item(i)->text()));
    if (!linea.contains(buscado)) continue;
    const int blanco = linea.indexOf(u' ');
    const bool exacta = linea == buscado || (blanco > 0 && (linea.left(blanco) == buscado ||
                                                            Recortar(linea.mid(blanco)) == buscado));
    (exacta ? halladas : otras).push_back(i);
  }
  halladas.insert(halladas.end(), otras.begin(), otras.end());
  // The municipality picker goes on from the selected line to the next one holding the text.
  std::size_t siguiente = 0;
  if (objectName() == QLatin1String(kMunicipios)) {
    const auto actual = std::find(halladas.begin(), halladas.end(), lista_->currentRow());
    if (actual != halladas.end()) siguiente = std::size_t(actual - halladas.begin()) + 1;
  }
  if (siguiente < halladas.size()) {
    lista_->setCurrentRow(halladas[siguiente]);
    lista_->setFocus();
    return;
  }
  const bool municipios = objectName() == QLatin1String(kMunicipios);
  MsgBox(QStringLiteral("El valor no se ha encontrado."), mb::Informacion, kInformacion);
  if (municipios) lista_->setFocus();
}

void SelectorLista::EscribirCampo(int indice, const QString& texto) const {
  if (!llamador_) return;
  if (QLineEdit* c = vex::Cmp(*llamador_, indice)) FijarTexto(*c, texto);
}

void SelectorLista::PasarSeleccion() {
  const QListWidgetItem* item = lista_->currentItem();
  if (!item) return;
  const QString linea = item->text();
  if (objectName() == QLatin1String(kMunicipios)) {
    municipio_ = RespuestaMunicipio(linea, provincias_);
  } else {
    const QString modo = modo_.toUpper();
    for (const auto& m : def_.modos) {
      if (modo != QLatin1String(m.modo)) continue;
      for (const Destino& d : m.destinos) {
        QString valor;
        switch (d.parte) {
          case Parte::Primeros5: valor = Recortar(linea.left(5)); break;
          case Parte::Primeros2: valor = Recortar(linea.left(2)); break;
          case Parte::Todo: valor = Recortar(linea); break;
          case Parte::Z2: valor = QStringLiteral("Z") + linea.left(2); break;
          case Parte::Desde4: valor = Recortar(linea.mid(3)); break;
          case Parte::Desde6: valor = Recortar(linea.mid(5)); break;
          case Parte::Desde8: valor = Recortar(linea.mid(7)); break;
          case Parte::Delegacion:
            if (const auto n = Numero(linea.left(2))) valor = delegaciones_[std::size_t(*n)];
            break;
        }
        EscribirCampo(d.campo, valor);
      }
    }
  }
  accept();
}

bool SelectorLista::eventFilter(QObject* o, QEvent* e) {
  if (o == cmp_) {
    if (e->type() == QEvent::KeyPress && EsIntro(static_cast<QKeyEvent*>(e)->key())) {
      BuscarTextoEnLista();
      return true;
    }
    if (e->type() == QEvent::FocusIn && objectName() == QLatin1String(kMunicipios)) {
      // A search typed anew starts at the top.
      if (lista_->count() > 0) lista_->setCurrentRow(0);
      lista_->setCurrentRow(-1);
      // After the click that gave the focus, which would place the cursor.
      QTimer::singleShot(0, cmp_, [c = cmp_] { c->selectAll(); });
    }
  } else if (o == lista_ && e->type() == QEvent::KeyPress && EsIntro(static_cast<QKeyEvent*>(e)->key())) {
    PasarSeleccion();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void SelectorLista::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (EsIntro(e->key())) return;  // no default button to press
  QDialog::keyPressEvent(e);
}

std::optional<QString> AbrirSelector(const QString& nombre, QWidget* llamador, const QString& modo,
                                     const QString& argumento) {
  if (!BuscarDef(nombre)) return std::nullopt;
  QWidget* padre = llamador ? llamador->window() : QApplication::activeWindow();
  SelectorLista s(nombre, llamador, padre);
  s.FijarModo(modo);
  s.FijarArgumento(argumento);
  if (!s.Form_Activate()) return std::nullopt;
  MostrarModal(s);
  return s.Municipio();
}

std::optional<QString> MunicipioDeCodigo(const QString& codigo) {
  const QString buscado = Recortar(codigo);
  if (buscado.size() != 5) return std::nullopt;
  const QString ruta = RutaTabla(QStringLiteral("MUNICIPIOS.TAB"));
  if (!ExisteFichero(ruta)) return std::nullopt;
  for (const QString& l : Lineas(LeerFicheroCompleto(ruta))) {
    if (l.left(5) != buscado) continue;
    const QString provincias = RutaTabla(QStringLiteral("PROVINCIAS.TAB"));
    return RespuestaMunicipio(l, ExisteFichero(provincias) ? LeerProvincias(provincias) : QStringList());
  }
  return std::nullopt;
}

void MunicipioTecleado(QLineEdit& codigo, const QString& destino) {
  if (!CambiadoDesdeEntrar(codigo)) return;
  if (const auto municipio = MunicipioDeCodigo(codigo.text())) PonerMunicipio(*codigo.window(), destino, *municipio);
}

void SelectorEntradaDatos(QWidget& formulario, const QString& selector, const QString& argumento) {
  if (selector != QLatin1String(kMunicipios)) {
    AbrirSelector(selector, &formulario, argumento);
  } else if (const auto municipio = AbrirSelector(selector, &formulario, {}, argumento)) {
    // The register form's fields 26, 13 and 14, as the other pickers write theirs.
    PonerMunicipio(formulario, QStringLiteral("ENT"), *municipio);
  }
}

}  // namespace vex
