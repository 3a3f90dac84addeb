#include "helpers/fesk/linea_fesk.h"

#include <QRegularExpression>

#include "helpers/comun/items.h"

namespace vex::fesk {

LineaFesk LeerLineaFesk(const QString& linea) {
  LineaFesk l;
  const struct {
    const char* clave;
    QString LineaFesk::*campo;
    bool mayusculas;
  } campos[] = {{"/O=", &LineaFesk::operacion, false},    {"/N=", &LineaFesk::nif, true},
                {"/R=", &LineaFesk::ficheroReferencia, false}, {"/X=", &LineaFesk::importe, false},
                {"/U=", &LineaFesk::direccion, false},    {"/F=", &LineaFesk::fechaSoporte, false},
                {"/I=", &LineaFesk::iban, true},          {"/H=", &LineaFesk::hizoRenta, false},
                {"/P=", &LineaFesk::permanente, false},   {"/T=", &LineaFesk::titular, false}};
  for (const Item& item : LeerItems(linea, u',')) {
    for (const auto& c : campos)
      if (item.clave == QLatin1String(c.clave)) l.*c.campo = c.mayusculas ? item.valor.toUpper() : item.valor;
  }
  return l;
}

std::optional<QString> NormalizarImporte(const QString& importe) {
  static const QRegularExpression numero(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
  if (!numero.match(importe).hasMatch()) return std::nullopt;
  static const QRegularExpression cero(QStringLiteral("^-?0*\\.?0*$"));
  if (cero.match(importe).hasMatch()) return QStringLiteral("0");
  return QString(importe).replace(u'.', u',');
}

bool IdentificadorValido(const QString& texto) {
  static const QRegularExpression letrasYCifras(QStringLiteral("^[A-Z0-9]*$"));
  return letrasYCifras.match(texto).hasMatch();
}

}  // namespace vex::fesk
