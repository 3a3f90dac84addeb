// Every list field of the taxpayer, family, work, property and module forms set to each of its
// options with the keys alone, on the program's own forms, and the code stored for it; Esc
// closes an open list leaving the field as it was.
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <map>
#include <set>

#include "entry/engine/estado_mnt.h"
#include "tests/recorridos/programa.h"

namespace vex::prueba {
namespace {

// The edition's lookup files as they are written: what each list offers and what it stores.
const QString kFuentes = QStringLiteral(VEX_FUENTES_FY2022);

// The fields of a line of a semicolon-separated file, quotes removed.
QStringList Columnas(const QString& linea) {
  QStringList c;
  QString actual;
  bool comillas = false;
  for (const QChar ch : linea) {
    if (ch == u'"') comillas = !comillas;
    else if (ch == u';' && !comillas) c << std::exchange(actual, QString());
    else actual += ch;
  }
  return c << actual;
}

std::vector<QStringList> Filas(const QString& fichero) {
  QFile f(kFuentes + fichero);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
  std::vector<QStringList> filas;
  bool cabecera = true;
  for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n')) {
    if (std::exchange(cabecera, false) || l.trimmed().isEmpty()) continue;
    filas.push_back(Columnas(QString(l).remove(u'\r')));
  }
  return filas;
}

struct Opcion {
  QString texto, codigo;
};

// Each list's options in order, a list that includes another taking the other's in its place.
std::map<QString, std::vector<Opcion>> OpcionesDeListas() {
  std::map<QString, std::vector<QStringList>> crudas;
  for (const QStringList& c : Filas("listas.csv")) crudas[c[0]].push_back(c);
  std::function<std::vector<Opcion>(const QString&)> abrir = [&](const QString& nombre) {
    std::vector<Opcion> o;
    for (const QStringList& c : crudas[nombre]) {
      if (c.value(4).isEmpty()) o.push_back({c[2].trimmed(), c[3].trimmed()});
      else for (const Opcion& incluida : abrir(c[4])) o.push_back(incluida);
    }
    return o;
  };
  std::map<QString, std::vector<Opcion>> listas;
  for (const auto& par : crudas) listas[par.first] = abrir(par.first);
  return listas;
}

struct CampoLista {
  int indice;
  QString columna, lista;
};

// The form's list fields as the field catalogue binds them.
std::vector<CampoLista> CamposLista(const QString& formulario) {
  std::vector<CampoLista> campos;
  for (const QStringList& c : Filas("catalogo.csv"))
    if (c[0] == formulario && !c.value(5).isEmpty()) campos.push_back({c[1].toInt(), c[3], c[5]});
  return campos;
}

// What a row of the form needs typed before it saves; the rows the walk uses, each one new
// with its own preparation (a family form's child, then its spouse, whose fields differ).
using Preparar = std::function<void(FormularioMnt&, Guion&)>;
struct Formulario {
  const char* nombre;
  int pestana;  // -1: the taxpayer form itself
  const char* tabla;
  std::vector<Preparar> filas;
};

void Hijo(FormularioMnt& f, Guion&) {
  Teclear(f, 1, "GARCIA");
  Teclear(f, 3, "LUIS");
  Teclear(f, 5, "01-02-2010");
}

void Propiedad(FormularioMnt& f) {
  Teclear(f, 0, "MAYOR 7");
  Teclear(f, 17, "9872023VH5797S0001WX");
  Teclear(f, 12, "50000");
}

const Formulario kFormularios[] = {
    {"EntradaDatos", -1, "Contribuyentes", {[](FormularioMnt&, Guion&) {}}},
    {"MiembrosUF",
     0,
     "MiembrosUF",
     {Hijo,
      [](FormularioMnt& f, Guion&) {
        Teclear(f, 1, "GARCIA");
        Teclear(f, 3, "EVA");
        Teclear(f, 5, "01-02-1982");
        Elegir(f, 4, "Cónyuge");
      }}},
    {"Trabajo", 1, "Rendimientos Trabajo", {[](FormularioMnt& f, Guion&) { Teclear(f, 0, "ACME SA"); }}},
    {"Inmobiliario", 2, "Capital Inmobiliario",
     {[](FormularioMnt& f, Guion&) {
       // Let without reduction.
       Propiedad(f);
       Teclear(f, 18, "12000");
     }}},
    {"Modulos", 5, "Actividades Estimacion Objetiva",
     {[](FormularioMnt& f, Guion& g) {
       QLineEdit* c = f.Cmp(0);
       QApplication::setActiveWindow(&f);
       c->setFocus(Qt::TabFocusReason);
       QTest::keyClicks(c, "7212");
       g.Mensaje(kEpigrafeCambiado, rb::Si);
       QTest::keyClick(c, Qt::Key_Return);
     }}},
};

// Options that change what the row is, each entered on a new row of its own with what the form
// asks of such a row typed first; nothing when the walk's row takes the option.
Preparar FilaPropia(const QString& formulario, int campo, const Opcion& o) {
  const QString tipo = o.codigo.left(2);
  if (formulario == QLatin1String("Inmobiliario") && campo == 3 && tipo != QLatin1String("LA"))
    return [tipo](FormularioMnt& f, Guion&) {
      Propiedad(f);
      // A letting with the 60 % reduction: its tenant and its contract; the home where the
      // spouse lives after a separation: the spouse; one used in an activity: its holder.
      if (tipo == QLatin1String("VA") || tipo == QLatin1String("RB") || tipo == QLatin1String("AF")) {
        Teclear(f, 18, "6000");
        Teclear(f, 27, "12345678Z");
        Teclear(f, 57, "01-01-2020");
      } else if (tipo == QLatin1String("VS")) {
        Teclear(f, 27, "12345678Z");
      } else if (tipo == QLatin1String("AA") || tipo == QLatin1String("AI")) {
        Elegir(f, 5, "Declarante");
        Elegir(f, 140, "Declarante");
      }
    };
  if (formulario != QLatin1String("MiembrosUF")) return {};
  if (campo == 4 && o.texto != QLatin1String("Hijo/a"))
    return [o](FormularioMnt& f, Guion&) {
      Teclear(f, 1, "GARCIA");
      Teclear(f, 3, "ANTONIO");
      Teclear(f, 5, "01-02-1950");
      // A parent is the declarant's or the spouse's.
      if (o.texto == QLatin1String("Padre") || o.texto == QLatin1String("Madre")) Elegir(f, 8, "Declarante");
    };
  if (campo == 9 && o.codigo.startsWith(u'2'))
    return [](FormularioMnt& f, Guion& g) {
      Teclear(f, 1, "GARCIA");
      Teclear(f, 3, "PABLO");
      Teclear(f, 5, "01-01-1990");
      Teclear(f, 6, "65");
      // Saved, he is told to lack the disability's start date, which the walk leaves alone.
      g.MensajeQueContiene(QStringLiteral("informe la \"Fecha inicio\""));
    };
  // The other parent's sex goes with his name.
  if (campo == 79 && !o.texto.isEmpty())
    return [](FormularioMnt& f, Guion& g) {
      Hijo(f, g);
      Teclear(f, 63, "PEREZ ANA");
    };
  return {};
}

// Options the save refuses whatever else the row holds, with the part of the message that says
// why: the large-family category wants the details its "+" dialog takes; a property its
// situation.
QString Rechazo(const QString& formulario, int campo, const Opcion& o) {
  if (formulario == QLatin1String("EntradaDatos") && campo == 61 && o.codigo != QLatin1String("."))
    return QStringLiteral("dato adicional en la categoría de Familia Numerosa");
  if (formulario == QLatin1String("Inmobiliario") && campo == 29 && o.codigo == QLatin1String("."))
    return QStringLiteral("Informar la situación del inmueble.");
  return {};
}

class Listas : public Programa, public ::testing::WithParamInterface<Formulario> {
 protected:
  // A list field as the walk takes it: its options in the order it chooses them, every one but
  // the one the field holds, then that one (a field that holds none, as a new member's sex,
  // keeps the last).
  struct Paso {
    CampoLista campo;
    QLineEdit* c;
    std::vector<Opcion> opciones;
    std::vector<int> orden;
  };

  // The option chosen in the field's list with the keys: the field entered (its list opens, or
  // Down opens it), the option's initial when no other starts with it, else Home and Down up to
  // it; then Enter, which takes it.
  void ElegirConTeclas(FormularioMnt& f, QLineEdit& c, int fila) {
    auto* ls = f.findChild<QListWidget*>("LsCmp");
    ASSERT_NE(ls, nullptr);
    ASSERT_TRUE(c.isEnabled());
    QApplication::setActiveWindow(&f);
    c.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (!ls->isVisible()) QTest::keyClick(&c, Qt::Key_Down);
    ASSERT_TRUE(ls->isVisible());
    const QString texto = ls->item(fila)->text().trimmed();
    int mismaInicial = 0;
    for (int k = 0; k < ls->count(); ++k)
      if (!texto.isEmpty() && ls->item(k)->text().trimmed().startsWith(texto.left(1), Qt::CaseInsensitive))
        ++mismaInicial;
    if (mismaInicial == 1) {
      QTest::keyClicks(&c, texto.left(1).toLower());
    } else {
      QTest::keyClick(&c, Qt::Key_Home);
      for (int k = 0; k < fila; ++k) QTest::keyClick(&c, Qt::Key_Down);
    }
    ASSERT_EQ(ls->currentRow(), fila) << "\"" << texto.toStdString() << "\"";
    QTest::keyClick(&c, Qt::Key_Return);
    // Enter moves on as a posted Tab does, before the user's next key.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ls->isVisible() && QApplication::focusWidget() == &c) << "Enter leaves the list open";
    EXPECT_EQ(c.text().trimmed(), texto);
  }

  // Esc in an open list whose selection moved: the list closes, the field keeps its text and
  // the focus, the form stays.
  void Escape(FormularioMnt& f, QLineEdit& c) {
    auto* ls = f.findChild<QListWidget*>("LsCmp");
    c.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (!ls->isVisible()) QTest::keyClick(&c, Qt::Key_Down);
    ASSERT_TRUE(ls->isVisible());
    const QString antes = c.text();
    QTest::keyClick(&c, ls->currentRow() + 1 < ls->count() ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(ls->isVisible());
    EXPECT_EQ(c.text(), antes);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &c);
  }

  static void Grabar() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }

  // The column as stored for the code: of the register row, or of the form's newest row.
  QString Guardado(const QString& columna) const {
    const bool registro = tabla_ == QLatin1String("Contribuyentes");
    jet::Database& bd = registro ? BDGeneral : BDRenta;
    jet::Recordset rs = bd.OpenRecordset(
        "SELECT [" + columna + "] FROM [" + tabla_ + "] WHERE Codigo = ?" + (registro ? "" : " ORDER BY Contador DESC"),
        jet::dbOpenSnapshot, 0, {QStringLiteral("R1")});
    return rs.Eof() ? QStringLiteral("<no row>") : rs.Field(0).Texto().trimmed();
  }

  // The form's list fields on its walk's rows. The fields a row shows enabled and no earlier row
  // had are walked in rounds: each round sets each field to its next option and saves with
  // Ctrl+G once, and every field's stored code is read. Options that need a row of their own
  // and options every save refuses are tried one by one afterwards.
  void Recorrer(FormularioMnt& f, Guion& g) {
    const QString nombre = QString::fromLatin1(GetParam().nombre);
    const auto listas = OpcionesDeListas();
    std::set<int> hechos, mostrados;
    std::vector<std::pair<Paso, int>> propias, rechazadas;
    bool primera = true;
    for (const Preparar& preparar : GetParam().filas) {
      if (!std::exchange(primera, false)) QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
      preparar(f, g);
      Grabar();
      ASSERT_FALSE(g.Pendiente());
      std::vector<Paso> pasos;
      for (const CampoLista& cl : CamposLista(nombre)) {
        QLineEdit* c = f.Cmp(cl.indice);
        // A field the form never shows is some dialog's; none is the user's here.
        if (!c || !c->isVisibleTo(&f)) continue;
        mostrados.insert(cl.indice);
        if (hechos.count(cl.indice) || !c->isEnabled()) continue;
        hechos.insert(cl.indice);
        Paso p{cl, c, listas.at(cl.lista), {}};
        int inicial = -1;
        for (int k = 0; k < int(p.opciones.size()); ++k) {
          if (p.opciones[k].texto == c->text().trimmed()) inicial = k;
          else if (FilaPropia(nombre, cl.indice, p.opciones[k])) propias.push_back({p, k});
          else if (!Rechazo(nombre, cl.indice, p.opciones[k]).isEmpty()) rechazadas.push_back({p, k});
          else p.orden.push_back(k);
        }
        if (inicial >= 0) p.orden.push_back(inicial);
        SCOPED_TRACE(QStringLiteral("field %1 (%2)").arg(cl.indice).arg(cl.columna).toStdString());
        ASSERT_NO_FATAL_FAILURE(Escape(f, *c));
        pasos.push_back(std::move(p));
      }
      size_t rondas = 0;
      for (const Paso& p : pasos) rondas = std::max(rondas, p.orden.size());
      for (size_t r = 0; r < rondas; ++r) {
        for (const Paso& p : pasos) {
          if (r < p.orden.size()) {
            SCOPED_TRACE(QStringLiteral("field %1 (%2), %3").arg(p.campo.indice).arg(p.campo.columna, p.opciones[p.orden[r]].texto).toStdString());
            ASSERT_NO_FATAL_FAILURE(ElegirConTeclas(f, *p.c, p.orden[r]));
          }
        }
        Grabar();
        EXPECT_FALSE(g.Pendiente());
        for (const Paso& p : pasos) {
          if (r >= p.orden.size()) continue;
          EXPECT_EQ(Guardado(p.campo.columna), p.opciones[p.orden[r]].codigo)
              << "field " << p.campo.indice << " (" << p.campo.columna.toStdString() << ") round " << r;
        }
      }
    }
    for (const auto& [p, k] : rechazadas) {
      SCOPED_TRACE(QStringLiteral("field %1 (%2), %3").arg(p.campo.indice).arg(p.campo.columna, p.opciones[k].texto).toStdString());
      const QString antes = Guardado(p.campo.columna);
      ASSERT_NO_FATAL_FAILURE(ElegirConTeclas(f, *p.c, k));
      g.MensajeQueContiene(Rechazo(nombre, p.campo.indice, p.opciones[k]));
      Grabar();
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(Guardado(p.campo.columna), antes) << "refused: the row keeps what it held";
      // The stored option chosen again, and saved, so that nothing is left unsaved.
      for (int j = 0; j < int(p.opciones.size()); ++j) {
        if (p.opciones[j].codigo != antes) continue;
        ASSERT_NO_FATAL_FAILURE(ElegirConTeclas(f, *p.c, j));
      }
      Grabar();
      EXPECT_FALSE(g.Pendiente());
    }
    for (const auto& [p, k] : propias) {
      SCOPED_TRACE(QStringLiteral("field %1 (%2), %3 on a row of its own").arg(p.campo.indice).arg(p.campo.columna, p.opciones[k].texto).toStdString());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
      FilaPropia(nombre, p.campo.indice, p.opciones[k])(f, g);
      ASSERT_NO_FATAL_FAILURE(ElegirConTeclas(f, *p.c, k));
      Grabar();
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(Guardado(p.campo.columna), p.opciones[k].codigo);
    }
    for (int i : mostrados) EXPECT_TRUE(hechos.count(i)) << "field " << i << " shows but was never enabled";
    EXPECT_FALSE(RegistroModificado(f)) << "every choice was saved";
  }

  QString tabla_;
};

TEST_P(Listas, EveryListFieldTakesEachOfItsOptionsFromTheKeys) {
  const Formulario& d = GetParam();
  tabla_ = QString::fromLatin1(d.tabla);
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  Guion g;
  EntradaDeDatos(g, true, [&](EntradaDatos& e) {
    ASSERT_NO_FATAL_FAILURE(NuevoContribuyente(g, e, Ana()));
    if (d.pestana < 0) {
      Recorrer(e, g);
      return;
    }
    bool visto = false;
    g.Formulario(QString::fromLatin1(d.nombre), [&](QDialog& dialogo) {
      visto = true;
      auto& f = static_cast<FormularioMnt&>(dialogo);
      f.Form_Activate();
      Recorrer(f, g);
      Pulsar(f, "LbOp_0");
    });
    g.Mensaje(kCrearRegistro, rb::Si);
    Pulsar(e, QStringLiteral("LbMnt_%1").arg(d.pestana));
    EXPECT_TRUE(visto);
  });
  EXPECT_FALSE(g.Pendiente());
}

// A suite a form, so that the forms' walks run side by side.
const auto kNombre = [](const ::testing::TestParamInfo<Formulario>& i) { return std::string(i.param.nombre); };
INSTANTIATE_TEST_SUITE_P(Contribuyente, Listas, ::testing::Values(kFormularios[0]), kNombre);
INSTANTIATE_TEST_SUITE_P(Familia, Listas, ::testing::Values(kFormularios[1]), kNombre);
INSTANTIATE_TEST_SUITE_P(Trabajo, Listas, ::testing::Values(kFormularios[2]), kNombre);
INSTANTIATE_TEST_SUITE_P(Inmuebles, Listas, ::testing::Values(kFormularios[3]), kNombre);
INSTANTIATE_TEST_SUITE_P(Modulos, Listas, ::testing::Values(kFormularios[4]), kNombre);

}  // namespace
}  // namespace vex::prueba
