#include "entry/engine/ayuda_campos.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

#include "entry/engine/campos.h"
#include "platform/base/ansi.h"
#include "platform/profile/perfil.h"

namespace vex {

namespace {

int Digitos(const QString& tag, int desde, int cuantos) { return tag.mid(desde, cuantos).toInt(); }

// The display texts of a list part: items 0, 2, 4 ... after the width and the row count.
QStringList OpcionesLista(const QString& tag) {
  const QString parte = tag.mid(5);
  if (parte.size() < 7 || parte.startsWith(u'@')) return {};
  const QStringList items = parte.mid(6).split(u'|');
  QStringList textos;
  for (qsizetype i = 0; i < items.size(); i += 2)
    if (!items[i].trimmed().isEmpty()) textos << items[i].trimmed();
  return textos;
}

QString Cifras(int n) { return n == 1 ? QStringLiteral("1 cifra") : QString::number(n) + QStringLiteral(" cifras"); }
QString Decimales(int n) {
  return n == 1 ? QStringLiteral("1 decimal") : QString::number(n) + QStringLiteral(" decimales");
}

// The forms whose checks stop a participation at 99,99: there a whole share is not an entity's.
bool CienRechazado(const QString& formulario, const QString& columna) {
  return (formulario == QLatin1String("Directa") && columna == QLatin1String("PorcentajeParticipacion")) ||
         (formulario == QLatin1String("Inmobiliario") && columna == QLatin1String("PorcentajeAtribucion"));
}

bool FormularioActividad(const QString& formulario) {
  return formulario == QLatin1String("Directa") || formulario == QLatin1String("Modulos") ||
         formulario == QLatin1String("Agrarias");
}

// What a percentage of participation of 0 means on the form, and why 100 is refused there; short,
// so that the help line holds it.
QString NotaParticipacion(const QString& formulario, const QString& columna) {
  if (columna == QLatin1String("PorcentajeAtribucion"))
    return QStringLiteral("Su parte en la entidad en atribución de rentas; 100 no se admite (máx. 99,99).");
  if (columna != QLatin1String("PorcentajeParticipacion")) return {};
  QString nota = FormularioActividad(formulario)
                     ? QStringLiteral("0: actividad propia; más de 0: su parte en una entidad en atribución de rentas.")
                     : QStringLiteral("0: el importe se toma entero; más de 0: solo esa parte.");
  if (CienRechazado(formulario, columna))
    nota += QStringLiteral(" 100 no se admite (máx. 99,99): al 100 % no hay entidad; deje 0.");
  return nota;
}

}  // namespace

QString RotuloCampo(const QWidget& f, int indice) {
  const QLineEdit* campo = Cmp(f, indice);
  if (!campo) return {};
  auto limpio = [](QString t) {
    t = t.simplified();
    t.remove(u'&');
    if (t.endsWith(u':')) t.chop(1);
    return t.trimmed();
  };
  for (const char* prefijo : {"LbCampo_", "LbCmp_", "Lb_"})
    if (const auto* l = f.findChild<QLabel*>(QString::fromLatin1(prefijo) + QString::number(indice)))
      if (const QString t = limpio(l->text()); !t.isEmpty()) return t;
  for (const QLabel* l : f.findChildren<QLabel*>())
    if (l->buddy() == campo)
      if (const QString t = limpio(l->text()); !t.isEmpty()) return t;
  return DataFieldCampo(*campo);
}

QString ValoresAdmitidos(const QWidget& f, const QLineEdit& campo) {
  const QString tag = TagCampo(campo);
  const QChar tipo = tag.isEmpty() ? QChar() : tag.at(0);
  const QString columna = DataFieldCampo(campo);
  if (tipo == u'L') {
    const QStringList opciones = OpcionesLista(tag);
    if (opciones.isEmpty()) return QStringLiteral("Se elige en su lista.");
    // The help file's reader takes 350 characters: a long list is named by its first options.
    QString nombradas;
    for (const QString& o : opciones) {
      if (nombradas.size() + o.size() > 110) {
        nombradas += QStringLiteral(", …");
        break;
      }
      nombradas += (nombradas.isEmpty() ? QString() : QStringLiteral(", ")) + o;
    }
    return QStringLiteral("Elija en la lista: ") + nombradas +
           QStringLiteral(". Flecha abajo abre la lista, las flechas o la inicial eligen e Intro toma la opción.");
  }
  if (tipo == u'D' || tipo == u'S') {
    const int enteras = Digitos(tag, 1, 2), decimales = Digitos(tag, 3, 2);
    if (tipo == u'D' && enteras == 2) {
      const QString nota = NotaParticipacion(f.objectName(), columna);
      const QString tope = CienRechazado(f.objectName(), columna) ? QStringLiteral("99,99") : QStringLiteral("100");
      return QStringLiteral("Porcentaje de 0 a ") + tope + QStringLiteral(" con ") + Decimales(decimales) +
             QStringLiteral(".") + (nota.isEmpty() ? QString() : u' ' + nota);
    }
    QString importe = QStringLiteral("Importe de hasta ") + Cifras(enteras) + QStringLiteral(" enteras y ") +
                      Decimales(decimales) + QStringLiteral("; «-» cambia el signo. F4 abre la calculadora.");
    // Taken for the taxpayer's own withholding, it would give him back the landlord's tax.
    if (f.objectName() == QLatin1String("Directa") && columna == QLatin1String("RetencionesArrenda"))
      importe += QStringLiteral(" Lo que usted retuvo al arrendador del local: no se resta de su cuota.");
    return importe;
  }
  if (tipo == u'N' || tipo == u'n')
    return QStringLiteral("Número entero de hasta ") + Cifras(Digitos(tag, 1, 2)) +
           QStringLiteral(", sin decimales. F4 abre la calculadora.");
  if (tipo == u'F')
    return tag.startsWith(QLatin1String("F05")) ? QStringLiteral("Día y mes del ejercicio: dd-mm.")
                                                : QStringLiteral("Fecha: dd-mm-aaaa (puede teclearse sin guiones).");
  if (tipo == u'M') return QStringLiteral("Texto libre.");
  if (tipo == u'A') {
    const int n = Digitos(tag, 1, 2);
    return n > 0 ? QStringLiteral("Texto de hasta ") + QString::number(n) + QStringLiteral(" caracteres.")
                 : QStringLiteral("Texto.");
  }
  return {};
}

QString AyudaPorOmision(const QWidget& f, int indice) {
  const QLineEdit* campo = Cmp(f, indice);
  if (!campo) return {};
  const QString rotulo = RotuloCampo(f, indice);
  const QString admite = ValoresAdmitidos(f, *campo);
  if (admite.isEmpty()) return rotulo;
  return rotulo + u'|' + admite;
}

QString AyudaSinTextoPropio(const QString& fichero, const QWidget& f, int indice) {
  const QString seccion = f.objectName();
  for (const QString& s : perfil::Secciones(fichero))
    if (s.compare(seccion, Qt::CaseInsensitive) == 0) return {};
  return AyudaPorOmision(f, indice);
}

QByteArray FicheroAyudaCampos(const QList<const QWidget*>& formularios) {
  QString texto;
  for (const QWidget* f : formularios) {
    texto += u'[' + f->objectName() + QStringLiteral("]\r\n");
    for (const QLineEdit* c : CamposFormulario(*f)) {
      if (c->isHidden()) continue;  // written by the form itself, never typed
      const int i = IndiceCampo(*c);
      texto += QString::number(i) + u'=' + AyudaPorOmision(*f, i) + QStringLiteral("\r\n");
    }
    texto += QStringLiteral("\r\n");
  }
  return AAnsi(texto);
}

QString PaginaAyuda(const QString& titulo, const QList<const QWidget*>& formularios) {
  QString h = QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
              titulo.toHtmlEscaped() +
              QStringLiteral("</title>\n<style>body{font-family:sans-serif;margin:1em 2em}"
                             "table{border-collapse:collapse}td,th{border:1px solid #aab;padding:2px 6px;"
                             "vertical-align:top;text-align:left}</style>\n</head>\n<body>\n<h1>") +
              titulo.toHtmlEscaped() + QStringLiteral("</h1>\n<ul>\n");
  auto nombre = [](const QWidget* f) { return f->windowTitle().section(QStringLiteral(" - Registros"), 0, 0).trimmed(); };
  for (const QWidget* f : formularios)
    h += QStringLiteral("<li><a href=\"#") + f->objectName() + QStringLiteral("\">") + nombre(f).toHtmlEscaped() +
         QStringLiteral("</a></li>\n");
  h += QStringLiteral("</ul>\n<p>En cada pantalla, la línea de ayuda de abajo dice qué admite el campo en el que "
                      "está el cursor. Intro o flecha abajo pasan al campo siguiente, flecha arriba al anterior; "
                      "F1 abre esta ayuda. En un campo de lista la lista se abre debajo: las flechas, Inicio, Fin "
                      "o la inicial de una opción la eligen, Intro o un clic la toman y Esc cierra la lista sin "
                      "cambiar el campo.</p>\n"
                      "<h2>El porcentaje de participación</h2>\n<p>En las actividades (estimación directa, "
                      "módulos y agrarias) un porcentaje de participación 0 quiere decir que la actividad es del "
                      "propio perceptor; un porcentaje mayor que 0 es su parte en una entidad en atribución de "
                      "rentas, de la que se informan el NIF y el rendimiento neto atribuido. En los demás "
                      "apartados 0 toma el importe entero y un porcentaje mayor solo esa parte de él. En "
                      "Actividades en Estimación Directa y en el porcentaje de atribución de los inmuebles "
                      "100 no se admite (el máximo es 99,99): una participación del 100 % no es la de una "
                      "entidad, y la actividad o el inmueble enteros del perceptor se informan con 0.</p>\n"
                      "<h2>Retenciones arrendamientos</h2>\n<p>En Actividades en Estimación Directa, las "
                      "retenciones que usted, como arrendatario, practicó sobre el alquiler del local de la "
                      "actividad e ingresó en Hacienda (modelo 115) por cuenta del arrendador. Son un pago a "
                      "cuenta del arrendador, no suyo: no se restan de su cuota; el alquiler íntegro pagado va "
                      "en «Arrendamientos». Las retenciones que le practicaron a usted sobre los ingresos de la "
                      "actividad van en «Retenciones».</p>\n");
  for (const QWidget* f : formularios) {
    h += QStringLiteral("<h2 id=\"") + f->objectName() + QStringLiteral("\">") + nombre(f).toHtmlEscaped() +
         QStringLiteral("</h2>\n<table>\n<tr><th>Campo</th><th>Admite</th></tr>\n");
    for (const QLineEdit* c : CamposFormulario(*f)) {
      if (c->isHidden()) continue;
      const int i = IndiceCampo(*c);
      h += QStringLiteral("<tr><td>") + RotuloCampo(*f, i).toHtmlEscaped() + QStringLiteral("</td><td>") +
           ValoresAdmitidos(*f, *c).toHtmlEscaped() + QStringLiteral("</td></tr>\n");
    }
    h += QStringLiteral("</table>\n");
  }
  return h + QStringLiteral("</body>\n</html>\n");
}

}  // namespace vex
