#include "entry/engine/pantalla_mnt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/errores.h"
#include "shell/form_inicializar.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

const char* const kPestanas[] = {"Unidad Familiar",    "Rdtos. del Trabajo",  "Inmobiliario",     "Mobiliario",
                                 "Actividades Directas", "Mód.Empresariales", "Agrícolas-Ganaderas", "A.T.E. y U.T.E.",
                                 "Ganancias-Pérdidas", "Reducciones",         "Ded.Generales",    "Ded.Autonómicas",
                                 "O.D.Patrimonio",     "C.Pendientes"};

// The arrow with a question mark of the bars and tabs.
const Qt::CursorShape kPunteroAyuda = Qt::WhatsThisCursor;

bool EsEntradaDatos(const QWidget& f) { return f.objectName() == QLatin1String("EntradaDatos"); }

QLabel* Etiqueta(const QWidget& f, const QString& nombre) { return qobject_cast<QLabel*>(ControlDe(f, nombre)); }
QLabel* Etiqueta(const QWidget& f, const QString& nombre, int i) {
  return qobject_cast<QLabel*>(ControlDe(f, nombre, i));
}

void Habilitar(QWidget* c, bool h) {
  if (c && NoDisponible(*c)) h = false;
  if (c && c->isEnabled() != h) c->setEnabled(h);
}

void Subrayar(QWidget& c, bool s) {
  QFont f = c.font();
  if (f.underline() == s) return;
  f.setUnderline(s);
  c.setFont(f);
}

}  // namespace

QString TituloPestana(int indice) {
  return indice >= 0 && indice < int(std::size(kPestanas)) ? QString::fromUtf8(kPestanas[indice]) : QString();
}

void IniAyudaPantalla(QWidget& f) {
  QLabel* ayuda = Etiqueta(f, QStringLiteral("LbAyuda"));
  if (ayuda) ayuda->clear();
  if (QLabel* info = Etiqueta(f, QStringLiteral("ImInfo"))) {
    info->hide();
    info->setPixmap(MenuIconos().ImInfo[TemaColor]);
    if (ayuda) info->move(ayuda->x(), ayuda->y() - Pixeles(50));
  }
  if (ayuda) {
    ayuda->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    FijarColorTexto(*ayuda, ColorTexto);
    FijarColorFondo(*ayuda, ColorTema5);
  }
}

void IniPantallaMnt(QWidget& f) {
  FormInicializar(f, 0, 0, true, true);
  IniAyudaPantalla(f);
  for (int i = 0; i <= 14; ++i) {
    QLabel* lb = Etiqueta(f, QStringLiteral("LbMnt"), i);
    auto* carpeta = qobject_cast<Shape*>(ControlDe(f, QStringLiteral("Carpeta"), i));
    if (lb && carpeta) {
      const QRect g = carpeta->geometry();
      lb->setGeometry(g.x(), g.y() + Pixeles(80), g.width(), g.height() - Pixeles(80));
    }
    if (lb) {
      lb->setToolTip({});
      lb->setCursor(kPunteroAyuda);
      FijarColorTexto(*lb, ColorBlanco);
    }
    if (carpeta) carpeta->FijarColorFondo(ColorTema1);
  }
  const QPixmap& boton = MenuIconos().BotonDebajo[TemaColor];
  for (int i = 0; i <= 8; ++i) {
    for (const auto& [imagen, etiqueta] : {std::pair{"ImOp", "LbOp"}, std::pair{"ImMov", "LbMov"}}) {
      QLabel* im = Etiqueta(f, QString::fromLatin1(imagen), i);
      QLabel* lb = Etiqueta(f, QString::fromLatin1(etiqueta), i);
      if (im) {
        im->setCursor(kPunteroAyuda);
        if (lb) im->setToolTip(lb->toolTip());
        im->raise();
        im->setPixmap(boton);
        im->setScaledContents(true);
      }
      if (lb) {
        lb->setCursor(kPunteroAyuda);
        lb->raise();
        FijarColorTexto(*lb, ColorTexto);
      }
    }
  }
  QLabel* vex = Etiqueta(f, QStringLiteral("LbVEX"));
  QLabel* cod = Etiqueta(f, QStringLiteral("LbCod"));
  QLabel* codigo = Etiqueta(f, QStringLiteral("LbCodigo"));
  QLabel* aeat = Etiqueta(f, QStringLiteral("LbManAeat"));
  if (vex) vex->hide();
  if (cod) cod->setFont(QFont(QStringLiteral("Arial"), 11));
  if (codigo) {
    FijarColorFondo(*codigo, ColorTema1);
    FijarColorTexto(*codigo, ColorBlanco);
  }
  if (aeat) {
    aeat->setPixmap(MenuIconos().ImporDatosFis);
    if (cod) aeat->move(cod->x() + cod->width() + Pixeles(80), aeat->y());
    aeat->setToolTip(QStringLiteral(" Datos traspasados desde la AEAT "));
    aeat->setCursor(kPunteroAyuda);
    aeat->hide();
  }
  const QString ejercicio = EdicionActual().Ejercicio();
  if (vex) {
    vex->setText(QStringLiteral("EJERCICIO  ") + ejercicio);
    FijarColorTexto(*vex, ColorTema1);
    QFont fuente(QStringLiteral("Arial"), 11);
    fuente.setBold(true);
    vex->setFont(fuente);
  }
  if (EsEntradaDatos(f)) {
    if (aeat) aeat->move(Pixeles(720), Pixeles(1160));
    f.setWindowTitle(f.windowTitle() + QStringLiteral(" - EJERCICIO ") + ejercicio);
    if (vex && codigo) vex->move(codigo->x() + codigo->width() + Pixeles(1300), codigo->y() + Pixeles(15));
  } else if (cod) {
    if (aeat) aeat->move(aeat->x(), cod->y() - Pixeles(45));
    if (vex) vex->move(Pixeles(160), cod->y() + Pixeles(30));
  }
  if (vex) vex->show();
  if (cod) {
    FijarColorTexto(*cod, ColorBlanco);
    FijarColorFondo(*cod, ColorTitulo);
  }
  for (int i = 0; i <= 13; ++i)
    if (QLabel* lb = Etiqueta(f, QStringLiteral("LbMnt"), i)) lb->setText(TituloPestana(i));
  if (cod) cod->clear();
  if (QLabel* lb = Etiqueta(f, QStringLiteral("LbMnt"), 14)) {
    lb->setCursor(kPunteroAyuda);
    if (EsEntradaDatos(f)) {
      lb->setText(QStringLiteral("AEAT Importar"));
      lb->setToolTip(QStringLiteral(" Importar los datos fiscales desde la AEAT "));
    } else {
      lb->setText(QStringLiteral("AEAT Ver"));
      lb->setToolTip(QStringLiteral(" Ver los datos fiscales en la AEAT "));
    }
  }
  for (const char* n : {"imageaeat", "ImVistaGen"})
    if (QWidget* c = ControlDe(f, QString::fromLatin1(n))) c->hide();
  if (QWidget* vista = ControlDe(f, QStringLiteral("ImVista"))) {
    vista->setCursor(kPunteroAyuda);
    vista->setToolTip(QStringLiteral(" Ver más opciones..."));
  }
  if (auto* mnt = qobject_cast<FormularioMnt*>(&f)) mnt->Mnt().Pantalla(f);
}

void HabilitarOperaciones(QWidget& f, bool h) {
  for (int i = 0; i <= 14; ++i) Habilitar(ControlDe(f, QStringLiteral("LbMnt"), i), h);
  for (int i = 0; i <= 4; ++i) Habilitar(ControlDe(f, QStringLiteral("LbMov"), i), h);
  for (int i : {1, 2, 4, 5, 6, 7, 8}) Habilitar(ControlDe(f, QStringLiteral("LbOp"), i), h);
  Habilitar(ControlDe(f, QStringLiteral("LbOp"), 3), true);
  for (const char* n : {"ImImprimir", "ImSel", "ImSel2"})
    if (QWidget* c = ControlDe(f, QString::fromLatin1(n))) c->setVisible(h);
  if (auto* mnt = qobject_cast<FormularioMnt*>(&f)) mnt->Mnt().Operaciones(f, h);
}

void HabilitarCampos(QWidget& f, bool h) {
  int desde = 0;
  if (!h) {
    if (QWidget* ls = ControlDe(f, QStringLiteral("LsCmp")); ls && ls->isVisible()) ls->hide();
    if (EsEntradaDatos(f)) desde = 1;
  }
  for (int i = desde; i <= kUltimoCmp; ++i) Habilitar(vex::Cmp(f, i), h);
  for (int i = 1; i <= 5; ++i)
    if (auto* ch = qobject_cast<QAbstractButton*>(ControlDe(f, QStringLiteral("ChInterviene"), i))) {
      ch->setEnabled(h);
      if (!h) ch->setChecked(false);
    }
}

void LimpiarCampos(QWidget& f) {
  for (int i = 0; i <= kUltimoCmp; ++i)
    if (QLineEdit* c = vex::Cmp(f, i); c && !c->text().trimmed().isEmpty()) c->clear();
  if (QWidget* ls = ControlDe(f, QStringLiteral("LsCmp"))) ls->hide();
  if (QLabel* c = Etiqueta(f, QStringLiteral("LbCodigo"))) c->clear();
  f.update();
}

void BloquearDesdePrecalculo(QWidget& f) {
  const QLabel* desde = Etiqueta(f, QStringLiteral("LbDesde"));
  if (!desde || desde->text() != QLatin1String("PC")) return;
  for (const char* n : {"LbOp", "ImOp"}) Habilitar(ControlDe(f, QString::fromLatin1(n), 5), false);
  for (int i = 0; i <= 14; ++i) {
    Habilitar(ControlDe(f, QStringLiteral("LbMnt"), i), false);
    if (auto* carpeta = qobject_cast<Shape*>(ControlDe(f, QStringLiteral("Carpeta"), i))) {
      carpeta->FijarColorFondo(ColorTema2);
      carpeta->FijarColorBorde(ColorTema5);
    }
  }
  for (const char* n : {"LbOp", "ImOp"}) Habilitar(ControlDe(f, QString::fromLatin1(n), 6), false);
}

void PresentaHayReg(const QString& codigo, QWidget& f) {
  PunteroEspera();
  try {
    for (int i = 0; i <= 13; ++i) {
      const QString tabla = TablaDeSeccion(i, codigo);
      if (tabla.isEmpty()) continue;
      const jet::Recordset rs = BDRenta.OpenRecordset(
          QStringLiteral("SELECT Codigo FROM [") + tabla + QStringLiteral("] WHERE Codigo = ?"), jet::dbOpenSnapshot, 0,
          {codigo});
      if (QWidget* lb = ControlDe(f, QStringLiteral("LbMnt"), i)) Subrayar(*lb, !rs.Eof());
    }
  } catch (const std::exception& e) {
    TratarError(QStringLiteral("Rutinas de Mantenimiento"), QStringLiteral("PresentaHayReg()"), ErrorDesde(e));
  }
  PunteroNormal();
}

void TituloConRegistros(QWidget& f, const jet::Recordset& rs) {
  const QString cuenta = QString::number(rs.IsOpen() ? rs.RecordCount() : 0);
  QString titulo = f.windowTitle();
  const int p = titulo.indexOf(QLatin1Char('('));
  if (p >= 0) titulo = titulo.left(p) + QLatin1Char('(') + cuenta + QLatin1Char(')');
  else titulo += QStringLiteral(" (") + cuenta + QLatin1Char(')');
  f.setWindowTitle(titulo);
}

QString TituloContribuyente(const EntradaAbierta* entrada) {
  const auto campo = [&](int i) { return entrada ? entrada->Campo(i) : QString(); };
  const QString nombre = campo(1) + QLatin1Char(' ') + campo(2) + QStringLiteral(", ") + campo(3);
  if (nombre.trimmed() == QLatin1String(",")) return QStringLiteral("  ") + campo(0);
  return QStringLiteral("  ") + campo(0) + QStringLiteral(" - ") + nombre;
}

QString NombreOperacion(int indice) {
  static const char* const nombres[] = {"PRIMERO", "ANTERIOR ", "BUSCAR", "SIGUIENTE", "ULTIMO",
                                        "SALIR",   "ELIMINAR",  "GRABAR", "NUEVO",     "CALCULO"};
  return indice >= 0 && indice < 10 ? QString::fromLatin1(nombres[indice]) : QString();
}

void RutinaVacia() {}

void AjustarFormInforme(QWidget& v, int arriba, int izquierda, bool ancho) {
  const QSize pantalla = PantallaTwips(v);
  const int alto = pantalla.height() - 800;
  const int anchura = ancho ? 17500 : 13000;
  v.resize(Pixeles(anchura), Pixeles(alto));
  if (pantalla.height() > 8000)
    MoverTwips(v, (pantalla.width() - anchura) / 2 + izquierda, (pantalla.height() - alto) / 2 + arriba);
}

}  // namespace vex
