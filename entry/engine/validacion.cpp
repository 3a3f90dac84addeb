#include "entry/engine/validacion.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/formulario_mnt.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "shell/iban.h"
#include "shell/nif_banco.h"

namespace vex {

Validacion::Validacion(QWidget& formulario, int modo)
    : formulario_(formulario), modo_(modo), colorear_(formulario.objectName() != QLatin1String("EntradaDatos")) {}

QLineEdit* Validacion::Campo(int i) const { return Cmp(formulario_, i); }

QString Validacion::Texto(int i) const {
  const QLineEdit* c = Campo(i);
  return c ? c->text() : QString();
}

QString Validacion::Recortado(int i) const { return Recortar(Texto(i)); }
bool Validacion::Vacio(int i) const { return Recortado(i).isEmpty(); }

Currency Validacion::Importe(int i) const {
  const QString t = Recortado(i);
  if (t.isEmpty()) return {};
  if (const auto c = NumeroTecleado(t)) return *c;
  return {};
}

long long Validacion::Entero(int i) const {
  const QString t = Recortado(i);
  const auto n = NumeroDesdeTexto(t);
  return n ? std::llround(*n) : 0;
}

QString Validacion::CodigoLista(int i) const {
  const QLineEdit* c = Campo(i);
  return c ? CodigoDeLista(TagCampo(*c).mid(5), c->text()) : QString();
}

QString Validacion::Rotulo(int i) const {
  for (const char* prefijo : {"LbCampo_", "LbCmp_", "Lb_"}) {
    const auto* l = formulario_.findChild<QLabel*>(QString::fromLatin1(prefijo) + QString::number(i));
    if (!l) continue;
    QString t = l->text().simplified();
    if (t.endsWith(u':')) t.chop(1);
    if (!t.trimmed().isEmpty()) return t.trimmed();
  }
  const QLineEdit* c = Campo(i);
  return c ? DataFieldCampo(*c) : QString();
}

void Validacion::Escribir(int i, const QString& texto) {
  if (QLineEdit* c = Campo(i)) FijarTexto(*c, texto);
}

void Validacion::Fallo(int foco, int coloreado, const QString& hallazgo) {
  FalloLiteral(foco, coloreado, QStringLiteral("=> ") + hallazgo + u'\n');
}

void Validacion::FalloLiteral(int foco, int coloreado, const QString& texto) {
  if (primero_ == -9) primero_ = foco;
  if (colorear_ && coloreado >= 0)
    if (QLineEdit* c = Campo(coloreado)) FijarColorFondo(*c, ColorTema2);
  mensaje_ += texto;
}

bool Validacion::ComprobarFecha(int i, bool reescribir) {
  const QString t = reescribir ? Recortado(i) : Texto(i);
  if (reescribir) Escribir(i, t);
  if (Recortar(t).isEmpty() || FechaValida(t)) return false;
  Fallo(i, MsgFechaIncorrecta(Rotulo(i)));
  return true;
}

bool Validacion::TopePorcentaje(int i, Currency tope) {
  if (!(Importe(i) > tope)) return false;
  Fallo(i, MsgRango99_99(Rotulo(i)));
  return true;
}

bool Validacion::TopeCoeficiente(int i) {
  if (!(Importe(i) > Currency(10))) return false;
  Fallo(i, MsgRango9_99(Rotulo(i)));
  return true;
}

bool Validacion::TopeIndice(int i) {
  if (!(Importe(i) > Currency(1))) return false;
  Fallo(i, MsgRango0_999(Rotulo(i)));
  return true;
}

bool Validacion::ComprobarPeriodoImpositivo(int i) {
  const QString t = Recortado(i);
  Escribir(i, t);
  if (t.isEmpty() || FechaValida(t + u'-' + QString::number(EdicionActual().ejercicio))) return false;
  Fallo(i, QStringLiteral("El Periodo Impositivo es incorrecto."));
  return true;
}

bool Validacion::ComprobarTipoVia(int i) {
  const QString t = Texto(i).toUpper();
  Escribir(i, t);
  const QString r = Recortar(t);
  if (r.isEmpty() || ExisteTipoVia(r)) return false;
  Fallo(i, QStringLiteral("El tipo de vía es incorrecto."));
  return true;
}

bool Validacion::ComprobarTipoNumeracion(int i, bool obligatorio) {
  const QString t = Recortado(i).toUpper();
  Escribir(i, t);
  if (t.isEmpty() && !obligatorio) return false;
  for (const char* v : {"KM.", "NUM", "OTR", "S/N"})
    if (t == QLatin1String(v)) return false;
  Fallo(i, QStringLiteral("El tipo de numeración ha de ser: KM.,NUM,OTR o S/N"));
  return true;
}

void Validacion::OrdenarCuentaBancaria(int banco, int oficina, int digitos, int cuenta, int iban) {
  const QString b = Recortado(banco), o = Recortado(oficina), a = Recortado(cuenta);
  Escribir(digitos, ValidarDCBanco(b, o, Texto(digitos), a, true));
  Escribir(iban, ValidarIBAN(QStringLiteral("ES"), b + o + Recortado(digitos) + a));
}

void Validacion::OrdenarCuentaTexto(int i) { Escribir(i, CorregirDCCuenta(Texto(i))); }

void Validacion::OrdenarNif(int i) {
  QString nif = Recortado(i);
  Escribir(i, ComprobarLetraDNI(nif));
}

bool RegValidar(QWidget& formulario, int modo) {
  const auto* f = qobject_cast<const FormularioMnt*>(&formulario);
  return !f || RegValidar(formulario, modo, f->ReglasValidacion());
}

bool RegValidar(QWidget& formulario, int modo, const QList<ReglaValidacion>& reglas) {
  if (reglas.isEmpty()) return true;
  Validacion v(formulario, modo);
  for (const ReglaValidacion& regla : reglas) {
    regla(v);
    if (v.Terminado()) break;
  }
  if (v.Mensaje().isEmpty()) return true;
  PunteroNormal();
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + v.Mensaje(), mb::OK | mb::Informacion,
         QStringLiteral("Validaciones"));
  if (QLineEdit* c = v.Campo(v.PrimerFallo()); c && c->isEnabled() && c->isVisible()) c->setFocus();
  return false;
}

bool FechaValida(const QString& texto) { return FechaDesdeTexto(Recortar(texto)).has_value(); }

bool ExisteTipoVia(const QString& codigo) {
  const QString ruta = RutaAplicacion + EdicionActual().Campana() + QStringLiteral("/TIPOVIA.TAB");
  if (!QFileInfo::exists(ruta)) return true;
  return LeerFicheroCompleto(ruta).toUpper().contains(codigo);
}

QString MsgRango9_99(const QString& columna) {
  return QStringLiteral("El campo ") + columna + QStringLiteral(" ha de tener un valor entre 0 y 9,99.");
}
QString MsgRango0_999(const QString& columna) {
  return QStringLiteral("El campo ") + columna + QStringLiteral(" ha de tener un valor entre 0 y 0,999.");
}
QString MsgRango99_99(const QString& columna) {
  return QStringLiteral("El campo ") + columna + QStringLiteral(" ha de tener un valor entre 0 y 99,99");
}
QString MsgFechaIncorrecta(const QString& columna) {
  return QStringLiteral("El campo '") + columna + QStringLiteral("' es una fecha incorrecta.");
}

}  // namespace vex
