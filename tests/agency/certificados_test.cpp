// The choice of the filing certificate and the certificate fields kept in the settings.
#include "agency/certificados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <functional>

#include <gtest/gtest.h>

#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/support/certificados_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const QString kJuan = QStringLiteral("GARCIA LOPEZ JUAN - 12345678Z");

class ElegirCertificadoTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    carpeta = entorno.Raiz() + "certificados/";
    ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "CarpetaCertificados", carpeta));
  }
  void Poner(const QString& fichero, const QString& nombre) {
    prueba::Entorno::Escribir(carpeta + fichero,
                              prueba::CrearPkcs12(nombre, "clave", prueba::CifradoCertificados::Ninguno).pkcs12);
  }
  static QTreeWidget* Lista(QDialog& d) {
    auto* l = d.findChild<QTreeWidget*>("List1");
    EXPECT_NE(l, nullptr);
    return l;
  }
  static void Pulsar(QDialog& d, const char* boton) {
    auto* b = d.findChild<QAbstractButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    b->click();
  }
  QString carpeta;
};

TEST_F(ElegirCertificadoTest, ListsPersonalCertificatesWithTheirFiles) {
  Poner("juan.p12", kJuan);
  Poner("servidor.p12", "servidor.es");
  prueba::Guion guion;
  guion.Formulario("Certificados", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Seleccione un Certificado");
    QTreeWidget* l = Lista(d);
    ASSERT_EQ(l->topLevelItemCount(), 1);
    EXPECT_EQ(l->topLevelItem(0)->text(0), kJuan);
    EXPECT_EQ(l->topLevelItem(0)->text(1), "juan.p12");
    EXPECT_EQ(l->currentItem(), l->topLevelItem(0));  // the first line comes selected
    Pulsar(d, "CmOp_1");
  });
  const auto elegido = ElegirCertificado();
  ASSERT_TRUE(elegido.has_value());
  EXPECT_EQ(elegido->linea, kJuan);  // the line alone, without its file
  EXPECT_EQ(*elegido, (CertificadoPresentacion{"12345678Z", "GARCIA LOPEZ JUAN", kJuan, carpeta + "juan.p12"}));
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(ElegirCertificadoTest, EveryWayOfChoosingKeepsTheChosenLinesFile) {
  // A renewed certificate shares its holder's display name: only the file tells them apart.
  Poner("a_caducado.p12", kJuan);
  Poner("b_renovado.p12", kJuan);
  struct Caso {
    const char* como;
    std::function<void(QDialog&, QTreeWidget&)> elegir;
  };
  const Caso casos[] = {
      {"Aceptar", [](QDialog& d, QTreeWidget&) { Pulsar(d, "CmOp_1"); }},
      {"double click",
       [](QDialog&, QTreeWidget& l) { emit l.itemDoubleClicked(l.currentItem(), 0); }},
      {"Enter",
       [](QDialog&, QTreeWidget& l) {
         QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QApplication::sendEvent(&l, &intro);
       }},
  };
  for (const Caso& c : casos) {
    prueba::Guion guion;
    guion.Formulario("Certificados", [&c](QDialog& d) {
      QTreeWidget* l = Lista(d);
      ASSERT_EQ(l->topLevelItemCount(), 2);
      l->setCurrentItem(l->topLevelItem(1));
      c.elegir(d, *l);
      EXPECT_FALSE(d.isVisible()) << c.como;
    });
    const auto elegido = ElegirCertificado();
    ASSERT_TRUE(elegido.has_value()) << c.como;
    EXPECT_EQ(elegido->fichero, carpeta + "b_renovado.p12") << c.como;
    EXPECT_EQ(elegido->linea, kJuan) << c.como;
  }
}

TEST_F(ElegirCertificadoTest, CancellingAfterMovingTheSelectionChoosesNothing) {
  Poner("1.p12", kJuan);
  Poner("2.p12", "PEREZ ANA - 00000000T");
  for (const char* como : {"Cancelar", "Esc"}) {
    prueba::Guion guion;
    guion.Formulario("Certificados", [como](QDialog& d) {
      QTreeWidget* l = Lista(d);
      l->setCurrentItem(l->topLevelItem(1));
      if (QByteArray(como) == "Esc") {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(l, &esc);
      } else {
        Pulsar(d, "CmOp_0");
      }
      EXPECT_FALSE(d.isVisible()) << como;
    });
    EXPECT_FALSE(ElegirCertificado().has_value()) << como;
  }
}

TEST_F(ElegirCertificadoTest, WithoutCertificatesTellsTheUserAndClosesByItself) {
  Poner("servidor.p12", "servidor.es");  // offered to nobody
  const CertificadoPresentacion guardado{"12345678Z", "GARCIA LOPEZ JUAN", kJuan, carpeta + "viejo.p12"};
  ASSERT_TRUE(GrabarCertificadoPresentacion(guardado));
  prueba::Guion guion;
  // The message comes on activation, once the dialog is shown.
  guion.Formulario("Certificados", [](QDialog& d) {
    EXPECT_EQ(Lista(d)->topLevelItemCount(), 0);
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
  });
  guion.Mensaje("No se ha encontrado ningún certificado electrónico.");
  EXPECT_FALSE(ElegirCertificado().has_value());
  EXPECT_FALSE(guion.Pendiente());
  ASSERT_EQ(guion.Vistas().size(), 2u);
  EXPECT_EQ(guion.Vistas()[1].titulo, QStringLiteral("Información"));
  EXPECT_EQ(LeerCertificadoPresentacion(), guardado);
}

TEST(CertificadoDeLinea, SplitsHolderAndKeepsTheWholeLine) {
  struct Caso {
    QString linea, nif, titular;
  };
  const Caso casos[] = {
      {kJuan, "12345678Z", "GARCIA LOPEZ JUAN"},
      {"12345678Z JOSE PENA (R: B12345678)", "B12345678", "JOSE PENA"},
      {"CERTIFICADO DE PRUEBAS", "", ""},
  };
  for (const Caso& c : casos) {
    const CertificadoPresentacion p = CertificadoDeLinea(c.linea, "/certs/x.p12");
    EXPECT_EQ(p, (CertificadoPresentacion{c.nif, c.titular, c.linea, "/certs/x.p12"})) << c.linea.toStdString();
  }
}

TEST_F(ElegirCertificadoTest, CertificateFieldsAreKeptInTheirSettings) {
  EXPECT_EQ(LeerCertificadoPresentacion(), CertificadoPresentacion{});
  const CertificadoPresentacion c{"B12345678", "JOSE PENA", "12345678Z JOSE PENA (R: B12345678)",
                                  carpeta + "empresa.pfx"};
  ASSERT_TRUE(GrabarCertificadoPresentacion(c));
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PresentarDeclaCerNIF"), "B12345678");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PresentarDeclaCerNOM"), "JOSE PENA");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PresentarDeclaCerTOT"), c.linea);
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PresentarDeclaCerFichero"), c.fichero);
  EXPECT_EQ(LeerCertificadoPresentacion(), c);
}

}  // namespace
}  // namespace vex
