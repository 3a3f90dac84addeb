// The validation service's request body.
#include "agency/validar_pat_peticion.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

TEST(CodigoIdioma, FromTheSetting) {
  const std::pair<QString, QString> casos[] = {{"0", "ES"}, {"1", "CA"}, {"2", "GL"}, {"3", "VA"},
                                               {"", "ES"},  {"4", "ES"}, {" 1", "ES"}};
  for (const auto& [ajuste, codigo] : casos) EXPECT_EQ(CodigoIdioma(ajuste), codigo) << ajuste.toStdString();
}

TEST(CuerpoValidacion, EachModelKeepsWhatIsData) {
  // A lone CR or LF is not a line end and stays; "ñ" is its Windows-1252 byte.
  const QString texto = QString::fromUtf8("<A>\r\n\t<B>x y&ñ</B>\r\n\tC\r</A>\r\n");
  struct Caso {
    bool modelo100, borrador;
    QString idioma, cuerpo;
  };
  const Caso casos[] = {
      {true, false, "CA", "MOD=100&EJF=2022&FIC=%3CA%3E%3CB%3Ex+y%26%F1%3C%2FB%3EC%0D%3C%2FA%3E&IDI=CA"},
      {true, true, "CA", "MOD=100&EJF=2022&FIC=%3CA%3E%3CB%3Ex+y%26%F1%3C%2FB%3EC%0D%3C%2FA%3E&IDI=CA&SINVL="},
      {false, false, "ES",
       "MOD=714&EJF=2022&FIC=%3CA%3E%09%3CB%3Ex+y%26%F1%3C%2FB%3E%09C%0D%3C%2FA%3E&IDI=ES"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(CuerpoValidacion(c.modelo100, 2022, texto, c.idioma, c.borrador), c.cuerpo)
        << c.modelo100 << c.borrador;
  EXPECT_EQ(CuerpoValidacion(true, 2021, "", "ES", false), "MOD=100&EJF=2021&FIC=&IDI=ES");
}

}  // namespace
}  // namespace vex
