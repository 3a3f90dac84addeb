#include "entry/sections/modulos.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");

// Left column of data fields; the module grid and the remaining amounts at the right.
constexpr int kIzquierda = 8, kRotulo = 128, kCampo = 92, kPaso = 26;
constexpr int kDerecha = 250, kDefinicion = 232, kUnidades = 78, kImporte = 88;

Currency Importe(const QLineEdit* c) {
  const QString t = c ? c->text().trimmed() : QString();
  return t.isEmpty() ? Currency() : NumeroTecleado(t).value_or(Currency());
}

bool Es(const QString& epigrafe, std::initializer_list<const char*> lista) {
  for (const char* e : lista)
    if (epigrafe == QLatin1String(e)) return true;
  return false;
}

bool Oculta(const QWidget& f, const char* nombre) {
  const QWidget* w = ControlDe(f, QString::fromLatin1(nombre));
  return !w || w->isHidden();
}

QList<ReglaValidacion> ReglasModulos() {
  const auto participa = [](const Validacion& v) { return v.Importe(2) > Currency(); };
  QList<ReglaValidacion> reglas = {
      [](Validacion& v) {
        if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Informar el epígrafe."));
      },
      [](Validacion& v) { v.TopePorcentaje(2); }};
  for (int i : {35, 36, 37}) reglas << [i](Validacion& v) { v.TopeCoeficiente(i); };
  reglas << [participa](Validacion& v) {
    if (participa(v) && v.Vacio(3) && v.Vacio(51))
      v.Fallo(3, QStringLiteral("Debe informar el NIF o el ID No residente de la atribución de rentas"));
  } << [participa](Validacion& v) {
    if (participa(v) && v.Importe(52) == Currency())
      v.Fallo(52, QStringLiteral("Debe informar el Rdto. neto de la atribución de rentas"));
  } << [participa](Validacion& v) {
    if (participa(v) && v.Importe(44) + v.Importe(45) > Currency())
      v.Fallo(44, QStringLiteral("Los ingresos a cuenta se deben informar en el apartado de Atribuciones de rentas"));
  } << [participa](Validacion& v) {
    if (!participa(v) && v.Importe(52) != Currency())
      v.Fallo(52, QStringLiteral("El Rdto. neto no puede estar informado porque no existe % Participación"));
  } << [participa](Validacion& v) {
    if (!participa(v) && v.Importe(53) != Currency())
      v.Fallo(53, QStringLiteral("Las retenciones no pueden estar informadas porque no existe % Participación"));
  } << [participa](Validacion& v) {
    if (!participa(v) && v.Importe(54) != Currency())
      v.Fallo(54, QStringLiteral("Los pagos fraccionados no pueden estar informados porque no existe % Participación"));
  } << [participa](Validacion& v) {
    // Only while the form offers the tables breakdown.
    if (!participa(v) && !Oculta(v.Formulario(), "Mesas") && v.Importe(17) > Currency() && v.Entero(65) == 0)
      v.Fallo(17, QStringLiteral("Debe informar el desglose de las mesas (Capacidad, numero de mesas y dias)"));
  };
  return reglas;
}

}  // namespace

Modulos::Modulos(PuertoMnt& puerto, QWidget* padre) : FormularioSeccionMnt(puerto, 5, QStringLiteral("Módulos Empresariales"), padre) {
  // Not "showing a record" from the start, before the tables are opened.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  const auto rotulo = [this](int campo, const char* texto, const QRect& g) {
    auto* lb = new QLabel(QString::fromUtf8(texto), this);
    lb->setObjectName(QStringLiteral("LbCampo_") + QString::number(campo));
    lb->setGeometry(g);
    lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return lb;
  };
  const CampoRotulado izquierda[] = {{0, "Epígrafe"},
                                     {1, "Perceptor"},
                                     {2, "% de participación"},
                                     {3, "NIF de la entidad"},
                                     {51, "Id. no residente"},
                                     {52, "Rdto. neto atribuido"},
                                     {53, "Retenciones atribuidas"},
                                     {54, "Pagos fracc. atribuidos"},
                                     {6, "Reducción general"},
                                     {49, "Cobros y pagos"},
                                     {38, "Inicio de actividad"},
                                     {68, "Días ejercicio actividad"},
                                     {46, "Calcular"}};
  int fila = 0;
  for (const CampoRotulado& c : izquierda) {
    const int y = kArriba + fila++ * kPaso;
    rotulo(c.campo, c.rotulo, QRect(kIzquierda, y, kRotulo, kAltoCampo))
        ->setBuddy(CrearCampo(c.campo, QRect(kIzquierda + kRotulo + 4, y, kCampo, kAltoCampo)));
  }
  // Description and address over the module grid.
  const int xCampo = kDerecha + 86;
  rotulo(4, "Descripción", QRect(kDerecha, kArriba, 82, kAltoCampo))
      ->setBuddy(CrearCampo(4, QRect(xCampo, kArriba, 420, kAltoCampo)));
  rotulo(5, "Domicilio", QRect(kDerecha, kArriba + kPaso, 82, kAltoCampo))
      ->setBuddy(CrearCampo(5, QRect(xCampo, kArriba + kPaso, 300, kAltoCampo)));
  const int yCabecera = kArriba + 2 * kPaso + 4;
  const int xUnidades = kDerecha + 22 + kDefinicion + 4, xPrecio = xUnidades + kUnidades + 4,
            xNeto = xPrecio + kImporte + 4;
  const struct {
    int x, ancho;
    const char* texto;
  } cabeceras[] = {{kDerecha + 22, kDefinicion, "Módulo"},
                   {xUnidades, kUnidades, "Unidades"},
                   {xPrecio, kImporte, "Rdto. unidad"},
                   {xNeto, kImporte, "Rendimiento"}};
  for (int j = 0; j < 4; ++j) {
    auto* cab = new QLabel(QString::fromUtf8(cabeceras[j].texto), this);
    cab->setObjectName(QStringLiteral("LbModulo_") + QString::number(j));
    cab->setGeometry(cabeceras[j].x, yCabecera, cabeceras[j].ancho, 16);
    cab->setAlignment(Qt::AlignCenter);
  }
  // Row by row, so that Enter goes from one module's units to the next's.
  for (int m = 0; m < 7; ++m) {
    const int y = yCabecera + 18 + m * (kAltoCampo + 3);
    rotulo(14 + m, QByteArray::number(m + 1).constData(), QRect(kDerecha, y, 18, kAltoCampo));
    CrearCampo(7 + m, QRect(kDerecha + 22, y, kDefinicion, kAltoCampo));
    CrearCampo(14 + m, QRect(xUnidades, y, kUnidades, kAltoCampo));
    CrearCampo(21 + m, QRect(xPrecio, y, kImporte, kAltoCampo));
    CrearCampo(28 + m, QRect(xNeto, y, kImporte, kAltoCampo));
  }
  // The regularisation pictures beside the units they write.
  const MenuConIconos& iconos = MenuIconos();
  const QPixmap masDatos = iconos.ImMasDatos[std::clamp(TemaColor, 0, 3)];
  const struct {
    const char* nombre;
    int modulo;
    const char* ayuda;
    void (Modulos::*accion)();
  } imagenes[] = {{"ImRegula", 0, "Regularización personal asalariado", &Modulos::ImRegula_Click},
                  {"ImRegulaEspe", 1, "Regularización personal asalariado (módulo 2)", &Modulos::ImRegulaEspe_Click},
                  {"Mesas", 3, "Desglose de las mesas", &Modulos::Mesas_Click}};
  for (const auto& im : imagenes) {
    const auto accion = im.accion;
    auto* p = CrearPulsable(QString::fromLatin1(im.nombre), QString(), this, [this, accion] { (this->*accion)(); });
    p->setPixmap(masDatos);
    p->setScaledContents(true);
    p->setGeometry(xNeto + kImporte + 6, yCabecera + 18 + im.modulo * (kAltoCampo + 3), kAltoCampo, kAltoCampo);
    p->setToolTip(QString::fromUtf8(im.ayuda));
    if (im.modulo > 0) p->hide();
  }
  // The remaining amounts in three columns under the grid.
  const CampoRotulado abajo[3][4] = {
      {{35, "Índice especial"}, {36, "Índice pequeña dimensión"}, {37, "Índice temporada"}, {47, "Reducción Lorca"}},
      {{40, "Incentivos empleo"}, {41, "Incentivos inversión"}, {42, "Gastos extraordinarios"}, {48, "Importe Lorca"}},
      {{43, "Otras percepciones"}, {44, "Pagos fraccionados"}, {45, "Retenciones"}, {-1, nullptr}}};
  const int yAbajo = yCabecera + 18 + 7 * (kAltoCampo + 3) + 8;
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 4; ++r) {
      const CampoRotulado& c = abajo[k][r];
      if (c.campo < 0) continue;
      const int x = kDerecha + k * 196, y = yAbajo + r * kPaso;
      rotulo(c.campo, c.rotulo, QRect(x, y, 110, kAltoCampo))
          ->setBuddy(CrearCampo(c.campo, QRect(x + 114, y, 78, kAltoCampo)));
    }
  // The dialogs' inputs are saved with the row, never edited here.
  for (int i : {39, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67})
    CrearCampo(i, QRect(0, 0, kCampo, kAltoCampo))->hide();
  CamposNif({3});
  CamposConSelector({0}, {0});
}

Modulos::~Modulos() = default;

bool Modulos::EpigrafePersonal(const QString& epigrafe) {
  return Es(epigrafe.trimmed(), {"6441", "6442", "6443", "6446"});
}

bool Modulos::EpigrafeMesas(const QString& epigrafe) {
  return Es(epigrafe.trimmed(), {"676", "6714", "6715", "6721", "6722", "6723", "6731", "6732"});
}

bool Modulos::AbrirTablas() {
  if (!FormularioSeccionMnt::AbrirTablas()) return false;
  const std::optional<int> r = EjecutarReintentando(
      objectName(), QStringLiteral("AbrirTablas"),
      [this] {
        legal_ = BDLegal.OpenRecordset(QStringLiteral("LegalRenta"), jet::dbOpenTable, jet::dbReadOnly);
        legal_.SetIndex(QStringLiteral("Principal"));
      },
      QStringLiteral("LegalRenta"));
  return !r;
}

bool Modulos::PrimeraPresentacion() {
  if (!FormularioSeccionMnt::PrimeraPresentacion()) return false;
  RecordarEpigrafe();
  ImagenEspecial();
  return true;
}

void Modulos::done(int resultado) {
  if (legal_.IsOpen()) {
    try {
      legal_.Close();
    } catch (const Error&) {
    }
  }
  FormularioSeccionMnt::done(resultado);
}

void Modulos::RecordarEpigrafe() {
  const QLineEdit* c = Cmp(0);
  recordado_ = c ? c->text().trimmed() : QString();
}

void Modulos::OcultarImagenesEspeciales() {
  for (const char* n : {"ImRegulaEspe", "Mesas"})
    if (QWidget* w = ControlDe(*this, QString::fromLatin1(n))) w->hide();
}

void Modulos::ImagenEspecial() {
  OcultarImagenesEspeciales();
  const char* nombre = EpigrafePersonal(recordado_) ? "ImRegulaEspe" : EpigrafeMesas(recordado_) ? "Mesas" : nullptr;
  if (nombre)
    if (QWidget* w = ControlDe(*this, QString::fromLatin1(nombre))) w->show();
}

void Modulos::LbMov_Click(int indice) {
  FormularioSeccionMnt::LbMov_Click(indice);
  if (Descargado()) return;
  RecordarEpigrafe();
  ImagenEspecial();
}

void Modulos::LbOp_Click(int indice) {
  FormularioSeccionMnt::LbOp_Click(indice);
  if (Descargado() || !Rs().IsOpen()) return;
  // A new row has no heading yet (its column holds 0, which is a heading of its own).
  if (indice == 3)
    if (QLineEdit* c = Cmp(0); c && c->text().trimmed() == QLatin1String("0")) {
      FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("0"));
      FijarTexto(*c, QString());
      FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
    }
  // The pictures stay as they were: a new row keeps those of the row shown before.
  RecordarEpigrafe();
}

void Modulos::CalRdtoModulo(int indice) {
  if (indice < 14 || indice > 20) return;
  QLineEdit* neto = Cmp(indice + 14);
  if (!neto) return;
  const double producto = Importe(Cmp(indice)).ADouble() * Importe(Cmp(indice + 7)).ADouble();
  FijarTexto(*neto, FormatoNumero(Currency::DesdeDouble(producto), u"#,##0.00"));
}

void Modulos::ReglaLorca() {
  QLineEdit* importe = Cmp(48);
  const QLineEdit* lorca = Cmp(47);
  if (!importe || !lorca) return;
  if (lorca->text().trimmed() == QLatin1String("No")) {
    FijarTexto(*importe, QStringLiteral("0,00"));
    importe->setEnabled(false);
  } else {
    importe->setEnabled(true);
  }
}

void Modulos::Cmp_Change(int indice) {
  FormularioSeccionMnt::Cmp_Change(indice);
  if (TagDe(*this, QStringLiteral("LbVEX")) == QLatin1String("0")) return;
  if (indice >= 14 && indice <= 20) CalRdtoModulo(indice);
  else if (indice == 47) ReglaLorca();
}

void Modulos::Cmp_GotFocus(int indice) {
  FormularioSeccionMnt::Cmp_GotFocus(indice);
  if (indice == 0)
    if (QWidget* b = ControlDe(*this, QStringLiteral("ImBrw"))) b->setToolTip(QStringLiteral(" Ctrl+L  Lista de Ayuda "));
}

void Modulos::Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) {
  // Ctrl+L on field 0 is the frame's (CamposConSelector): it runs ImBrw_Click.
  if (tecla == Qt::Key_F4 && indice == 40) {
    tecla = 0;
    LlamarRegularizacion(1);
    return;
  }
  if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && indice == 0) {
    QLineEdit* c = Cmp(0);
    const QString texto = c ? c->text().trimmed() : QString();
    if (c && c->text() != texto) FijarTexto(*c, texto);
    if (texto.isEmpty()) {
      MsgBox(QStringLiteral("Se ha de informar un epígrafe."), mb::OK | mb::Informacion, kInformacion);
      if (c) FijarTexto(*c, recordado_);
      tecla = 0;
      return;
    }
    if (!ValidarEpigrafe(texto)) {
      tecla = 0;
      return;
    }
  }
  // The units are typed; F4 in a units field asks for the dialog that works them out, as its
  // picture does, so that a typed digit never opens a window that takes the keys after it.
  if (tecla == Qt::Key_F4) {
    if (indice == 14) {
      tecla = 0;
      LlamarRegularizacion(1);
      return;
    }
    if (indice == 15 && !Oculta(*this, "ImRegulaEspe")) {
      tecla = 0;
      LlamarRegularizacion(3);
      return;
    }
    if (indice == 17 && !Oculta(*this, "Mesas")) {
      tecla = 0;
      Mesas_Click();
      return;
    }
  }
  FormularioSeccionMnt::Cmp_KeyDown(indice, tecla, estado);
}

void Modulos::Cmp_LostFocus(int indice) {
  FormularioSeccionMnt::Cmp_LostFocus(indice);
  if (indice != 0 || Descargado()) return;
  QLineEdit* c = Cmp(0);
  const QString texto = c ? c->text().trimmed() : QString();
  if (texto.isEmpty() || texto == recordado_) return;
  // A heading left by Tab or the mouse is looked up as Enter does; one the legal rows do not
  // carry takes the focus back once its message is shown.
  if (c->text() != texto) FijarTexto(*c, texto);
  if (ValidarEpigrafe(texto)) return;
  QTimer::singleShot(0, c, [c] {
    if (c->isEnabled() && c->isVisible()) c->setFocus();
  });
}

void Modulos::Cmp_KeyPress(int indice, int& caracter) {
  FormularioSeccionMnt::Cmp_KeyPress(indice, caracter);
  if (indice >= 14 && indice <= 20) {
    const QLineEdit* definicion = Cmp(indice - 7);
    if (!definicion || definicion->text().trimmed().isEmpty()) caracter = 0;
  }
}

void Modulos::ImBrw_Click() {
  if (TagDe(*this, QStringLiteral("ImBrw")) != QLatin1String("0")) return;
  QLineEdit* c = Cmp(0);
  if (!c) return;
  const QString elegido =
      RegBuscar(VentanaDeBusqueda(), QStringLiteral("Legal"), QStringLiteral("R"), QStringLiteral("E"), QStringLiteral("P"), c->text());
  if (elegido.isEmpty()) return;
  FijarTexto(*c, elegido);
  if (ValidarEpigrafe(c->text().trimmed()))
    if (QLineEdit* perceptor = Cmp(1); perceptor && perceptor->isEnabled()) perceptor->setFocus();
}

bool Modulos::ValidarEpigrafe(const QString& epigrafe) {
  OcultarImagenesEspeciales();
  bool hay = false;
  if (legal_.IsOpen()) {
    try {
      hay = BuscarLegalRenta(QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("E"), epigrafe, legal_);
    } catch (const Error&) {
      hay = false;
    }
  }
  if (!hay) {
    MsgBox(QStringLiteral("El epígrafe ") + epigrafe + QStringLiteral(" no existe."), mb::OK | mb::Informacion,
           kInformacion);
    return false;
  }
  if (epigrafe != recordado_) {
    if (MsgBox(QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?"), mb::SiNo | mb::Pregunta,
               kInformacion) == rb::Si) {
      IniCamposPan();
      PresentarEpigrafe(true);
      recordado_ = epigrafe;
    } else if (QLineEdit* c = Cmp(0)) {
      FijarTexto(*c, recordado_);
    }
  } else {
    // The same heading again: the legal data shown again, the units kept, the yields followed.
    PresentarEpigrafe(false);
    for (int i = 14; i <= 20; ++i) CalRdtoModulo(i);
  }
  ImagenEspecial();
  return true;
}

void Modulos::PresentarEpigrafe(bool limpiar) {
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("0"));
  const auto texto = [this](const QString& columna) {
    try {
      const jet::Valor v = legal_.Field(columna);
      return v.EsNulo() ? QString() : v.Texto();
    } catch (const Error&) {
      return QString();
    }
  };
  const auto poner = [this](int i, const QString& t) {
    if (QLineEdit* c = Cmp(i)) FijarTexto(*c, t);
  };
  poner(4, texto(QStringLiteral("Descripcion")));
  for (int m = 1; m <= 7; ++m) {
    if (limpiar) poner(13 + m, QStringLiteral("0,00"));
    poner(6 + m, texto(QStringLiteral("Descrip%1L").arg(m)));
    Currency precio;
    try {
      const jet::Valor v = legal_.Field(QStringLiteral("Precio%1").arg(m));
      if (!v.EsNulo()) precio = v.AsCurrency();
    } catch (const Error&) {
    }
    poner(20 + m, FormatoNumero(precio, u"#,##0.00"));
    poner(27 + m, QStringLiteral("0,00"));
  }
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
}

void Modulos::IniCamposPan() {
  for (int i : {2, 35, 37, 40, 41, 42, 43, 44, 45})
    if (QLineEdit* c = Cmp(i)) FijarTexto(*c, QStringLiteral("0,00"));
  if (QLineEdit* c = Cmp(38)) FijarTexto(*c, QStringLiteral("No inicio"));
  if (QLineEdit* c = Cmp(6)) FijarTexto(*c, QStringLiteral("No"));
}

void Modulos::LlamarRegularizacion(int modo) {
  PunteroEspera();
  const QLineEdit* rendimiento = Cmp(modo == 3 ? 22 : 21);
  {
    RegulaPerAsa dialogo(*this, modo, rendimiento ? rendimiento->text() : QString());
    MostrarModal(dialogo);
  }
  if (QLineEdit* c = Cmp(15); c && c->isEnabled()) c->setFocus();
  PunteroNormal();
}

void Modulos::ImRegula_Click() { LlamarRegularizacion(Oculta(*this, "ImRegulaEspe") ? 1 : 2); }
void Modulos::ImRegulaEspe_Click() { LlamarRegularizacion(3); }

void Modulos::Mesas_Click() {
  {
    RegulaMesas dialogo(*this);
    MostrarModal(dialogo);
  }
  if (QLineEdit* c = Cmp(17); c && c->isEnabled()) c->setFocus();
}

QList<ReglaValidacion> Modulos::ReglasValidacion() const { return ReglasModulos(); }

void Modulos::GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) { DerivadosModulos(*this, rs, pasos); }

void Modulos::MostrarExtra(jet::Recordset&) { ReglaLorca(); }

}  // namespace vex
