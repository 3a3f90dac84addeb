#include "declfiles/actividades100.h"

#include <QRegularExpression>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/plantillas.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "shell/consultas.h"
#include "shell/xml_texto.h"

namespace vex {

QString NumeroModulo(const QString& nombre) {
  static const struct { int numero; const char* nombre; } modulos[] = {
      {1, "PERSONAL ASALARIADO"},      {2, "PERSONAL NO ASALARIADO"},   {3, "CONSUMO ENERG. ELECTRICA"},
      {4, "MESAS"},                    {5, "LONGITUD BARRA"},           {6, "MAQUINAS TIPO A"},
      {7, "MAQUINAS TIPO B"},          {8, "POTENCIA ELECTRICA"},       {9, "SUPERFICIE DEL LOCAL"},
      {10, "SUP. LOCAL INDEPENDIENTE"}, {11, "SUP. LOCAL NO INDEPENDI."}, {12, "DISTANCIA RECORRIDA"},
      {13, "CARGA ELEMENT.TRANSPORTE"}, {14, "SUPERFICIE DEL HORNO"},    {15, "P.ASALARIADO FABRICACION"},
      {16, "RESTO P. ASALARIADO"},      {17, "SUP.LOCAL DE FABRICACION"}, {18, "RESTO SUP.LOCAL INDEPEN."},
      {19, "RESTO SUP.LOCAL NO INDE."}, {20, "NUMERO DE PLAZAS"},        {21, "NUMERO DE  ASIENTOS"},
      {23, "CARGA VEHICULOS (TM)"},     {24, "POTENCIA FISCAL VEHICULO"}, {25, "NUMERO DE VEHICULOS"},
      {61, "BATEAS"}};
  for (const auto& m : modulos)
    if (nombre == QLatin1String(m.nombre)) return QString::number(m.numero);
  return {};
}

namespace {

// The headings whose last digit the agency does not take.
QString SinUltimoDigito(QString h, std::initializer_list<const char*> cuales) {
  for (const char* c : cuales)
    if (h == QLatin1String(c)) h.chop(1);
  return h;
}

}  // namespace

QString EpigrafeActividad100(const QString& epigrafe) {
  QString h = SinUltimoDigito(epigrafe.trimmed(), {"4531"});
  if (h.size() == 2) h = "0" + h;
  if (h == QLatin1String("0")) h = "---";
  return SinUltimoDigito(h, {"65941", "69191"});
}

namespace {

const QStringList& ClavesValor() {
  static const QStringList claves = {"VALENAJ1", "VALADQ1", "REINOVA1", "COMNOVA1", "IMPCOB1",  "NUMANOS1",
                                     "ULTANO1",  "ANO1",    "COBRADO1", "ANO2",     "COBRADO2", "ANO3",
                                     "COBRADO3", "ANO4",    "COBRADO4", "RESTO5"};
  return claves;
}

class Actividad {
 public:
  Actividad(Item100& it, ValorCodigo& r) : it_(it), p_(it.P()), r_(r) {}
  bool Evaluar();

 private:
  Currency Caja(int n) const { return it_.Casilla(n); }
  Currency Caja5() const { return Caja(p_.Casilla); }
  Currency Caja9() const { return Caja(p_.CasillaAux); }
  jet::Recordset& TC() const { return it_.Tabla(p_.Fuente); }
  QString Campo(const QString& c) const { return CampoTexto100(TC(), c); }
  bool Lookup() const { return it_.Buscar(p_.Fuente, Caja5()); }
  QString FechaCampo() const {
    const QString v = Campo(p_.Campo).trimmed();
    return p_.Campo.startsWith(QLatin1String("Fecha")) && !v.isEmpty() ? FechaBarras100(v) : v;
  }
  QString Formateada9() const {
    return Caja9() > Currency() ? FormatoNumero(Caja9(), u"0.00;-0.00;#;#") : QString();
  }
  void Guardar() { r_.restaurar = std::make_pair(p_.TipoValor, int(p_.Longitud)); }
  // A value, or the end of the evaluation when a lookup the rule asks for finds nothing.
  bool Tipo(const QString& v) {
    if (!Lookup()) {
      r_ = ValorCodigo::Fin();
      return false;
    }
    r_.v = v;
    return true;
  }
  void E008();
  void E010();
  void E061();
  void E068();
  void E078();

  Item100& it_;
  PlantillaItem& p_;
  ValorCodigo& r_;
};

void Actividad::E008() {
  if (Caja5() <= Currency()) return;
  if (!Lookup()) {
    r_ = ValorCodigo::Fin();
    return;
  }
  const QString& sub = p_.ValorComparado;
  const QString campo = Campo(p_.Campo);
  if (sub == QLatin1String("Nif")) {
    QString v = campo.trimmed();
    if (v.isEmpty()) v = Campo("NIF").trimmed();
    if (v.isEmpty()) v = Campo("NifAtribucion");
    r_.v = v;
  } else if (sub == QLatin1String("Inc")) {
    r_.v = campo;
  } else if (sub == QLatin1String("Tip")) {
    r_.v = campo.left(3);
  } else if (sub == QLatin1String("Epi")) {
    r_.v = EpigrafeActividad100(campo);
  } else if (sub == QLatin1String("Ep1")) {
    const QString h = campo.trimmed();
    if (h == QLatin1String("65941")) r_.v = "QUIOSCOS";
    else if (h == QLatin1String("69191")) r_.v = "OTROS";
    else if (h == QLatin1String("0")) r_.v = "P.MEJILLON";
    else {
      QString& linea = it_.Linea();
      const QString atributo = "E4MASEPI=\"#QUIOSCO#\"";
      const int i = linea.indexOf(atributo);
      if (i >= 0) linea.remove(i, atributo.size());
    }
  } else if (sub == QLatin1String("EpD")) {
    QString h = SinUltimoDigito(campo.trimmed(), {"4531", "65941", "69191"});
    if (h.size() == 2) h = "0" + h;
    Guardar();
    r_.v = h;
  } else {
    r_.v = p_.Campo.startsWith(QLatin1String("Fecha")) && !campo.trimmed().isEmpty() ? FechaBarras100(campo) : campo;
  }
}

void Actividad::E010() {
  if (Caja5() <= Currency()) return;
  jet::Recordset& legal = it_.Tabla(20);
  const int sub = p_.CasillaAux;
  QString v;
  if (sub == 1) {
    jet::Recordset& modulos = it_.Tabla(7);
    it_.Buscar(7, {it_.ClaveRenta(), jet::Valor(static_cast<long long>(Entero100(Caja5())))});
    const QString epigrafe = modulos.NoMatch() ? QString() : CampoTexto100(modulos, "Epigrafe");
    if (!it_.Buscar(20, {QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("E"), epigrafe})) {
      it_.PonerCasilla(p_.Casilla, Currency());
      r_ = ValorCodigo::Fin();
      return;
    }
    v = CampoTexto100(legal, "Descrip1l");
  } else if (sub >= 2 && sub <= 7) {
    v = CampoTexto100(legal, QString("Descrip%1l").arg(sub));
    if (sub == 3) v = v.trimmed();
    if (sub == 4) {
      const QString h = CampoTexto100(legal, "Epigrafe").trimmed();
      if (h == QLatin1String("7211") || h == QLatin1String("7213")) v.clear();
    }
  } else if (sub >= 8 && sub <= 10) {
    if (sub == 9 && !Lookup()) {
      r_ = ValorCodigo::Fin();
      return;
    }
    v = Campo(p_.Campo.trimmed()).trimmed();
    if (sub == 10) v = v == QLatin1String("1") ? "SI" : "NO";
    r_.v = v;
    return;
  }
  if (!v.isEmpty()) v = NumeroModulo(v);
  r_.v = v;
}

void Actividad::E061() {
  const Currency registro = Caja9();
  if (registro <= Currency()) {
    r_ = ValorCodigo::Fin();
    return;
  }
  if (!p_.Campo.trimmed().isEmpty()) p_.ClaveXml = p_.Campo;
  jet::Recordset& rs = TC();
  const auto porDiscapacidad = [&](const char* campo) {
    if (!TieneRegistro100(rs)) return QString();
    const jet::Valor m = rs.Field(campo);
    if (m.EsNulo() || m.AsCurrency() <= Currency()) return QString();
    const EstadoCalculo& e = it_.Estado();
    const bool conyuge = CampoTexto100(rs, "Perceptor").startsWith(QLatin1Char('C'));
    return QString((conyuge ? e.DiscapacidadConyuge : e.DiscapacidadDeclarante) > 64 ? "2" : "1");
  };
  switch (p_.Casilla) {
    case 1: {
      if (!it_.Buscar(p_.Fuente, registro)) {
        r_ = ValorCodigo::Fin();
        return;
      }
      it_.MarcarUsado();
      const QString& plantilla = it_.e.plantillaSecciones;
      if (it_.LineaN(1).trimmed().isEmpty()) {
        const QString tab3 = "\t\t\t";
        it_.LineaN(1) = tab3 + "<RdtoTrabajo>";
        it_.LineaN(11) = tab3 + "</RdtoTrabajo>";
        QString totales = ExtraerElementoXml(plantilla, "TotalesTrabajo");
        // The totals' own lines, without their wrapper (and its indentation), which the record
        // wrapper replaces.
        static const QRegularExpression apertura("^\\t*<TotalesTrabajo>\\r\\n"), cierre("\\t*</TotalesTrabajo>$");
        totales.remove(apertura);
        totales.remove(cierre);
        it_.LineaN(10) = totales;
      }
      it_.Linea() = ExtraerElementoXml(plantilla, "RendimientoTrabajo");
      r_.v = CampoTexto100(rs, p_.Campo);
      return;
    }
    case 2: r_.v = CampoTexto100(rs, p_.Campo); return;
    case 3: r_.v = CampoTexto100(rs, p_.Campo) == QString::fromUtf8("Sí") ? "1" : ""; return;
    case 4: r_.v = porDiscapacidad("PlanesPensionEmpresarial"); return;
    case 5: r_.v = porDiscapacidad("DecisionTrabajador"); return;
    default:
      r_.v = TextoImporte100(Caja5()).trimmed();
      if (p_.ClaveXml != QLatin1String("INDTOT")) p_.ClaveXml.clear();
  }
}

void Actividad::E068() {
  if (Caja5() <= Currency()) return;
  const qint64 t = Entero100(Caja(1010));
  const QString& sub = p_.ValorComparado;
  const QString& clave = p_.ClaveXml;
  const bool valor = ClavesValor().contains(clave);
  const auto caja5EsCol9 = [&] { return Caja5() == Currency(p_.CasillaAux); };
  if (t == 1 || t == 2 || t == 6) {
    const bool seis = t == 6;
    if (sub == QLatin1String("1")) r_.v = "1";
    else if (sub == QLatin1String(seis ? "22" : "2")) r_.v = TextoNumeroPlano100(Caja9());
    else if (sub == QLatin1String(seis ? "33" : "3")) {
      if (Tipo({})) r_.v = Campo(p_.Campo).trimmed();
    }
    else if (sub == QLatin1String(seis ? "44" : "4")) r_.v = Formateada9();
    else if (sub == QLatin1String(seis ? "55" : "5")) r_.v = FechaCampo();
    else if (sub == QLatin1String(seis ? "66" : "6")) r_.v = caja5EsCol9() ? "1" : "";
    return;
  }
  const auto es = [&](std::initializer_list<const char*> cs) {
    for (const char* c : cs)
      if (clave == QLatin1String(c)) return true;
    return false;
  };
  if (t == 3 || t == 4 || t == 5) {
    if (clave == QString("TIPO%1").arg(t)) Tipo("1");
    else if (es({"FENAJ1", "FEADQ1"})) r_.v = FechaCampo();
    else if (t == 5 && es({"HAYPLAZOS1", "APLIDT9"})) r_.v = "1";
    else if (t == 4 ? es({"VALENAJ1", "VALADQ1"}) : valor) r_.v = Formateada9();
    else if (t == 3 && es({"HAYPLAZOS1", "APLIDT9", "ABATIMI"})) r_.v = Caja5() > Currency() ? "1" : "";
    return;
  }
  if (t == 7) {
    if (clave == QLatin1String("TIPO7") && !Tipo("1")) return;
    if (sub == QLatin1String("44")) r_.v = Formateada9();
    else if (sub == QLatin1String("55")) r_.v = FechaCampo();
    else if (sub == QLatin1String("66")) r_.v = "1";
  }
}

void Actividad::E078() {
  if (Caja5() <= Currency()) return;
  const qint64 t = Entero100(Caja(3099));
  const QString& sub = p_.ValorComparado;
  const QString& clave = p_.ClaveXml;
  const auto es = [&](std::initializer_list<const char*> cs) {
    for (const char* c : cs)
      if (clave == QLatin1String(c)) return true;
    return false;
  };
  if (t >= 2 && t <= 4) {
    if (clave == QString("TIPO%1").arg(t)) Tipo("1");
    else if (es({"FENAJ1", "FEADQ1"})) r_.v = FechaCampo();
    else if (ClavesValor().contains(clave)) r_.v = Formateada9();
    else if (es({"HAYPLAZOS1", "APLIDT9", "ABATIMI"})) r_.v = Caja5() > Currency() ? "1" : "";
    else if (sub == QLatin1String("1")) r_.v = "1";
    else if (sub == QLatin1String("4")) r_.v = Formateada9();
    else if (sub.isEmpty()) r_.v = FechaCampo();
  } else if (t == 5) {
    if (es({"HAYPLAZOS2", "APLIDT9"})) r_.v = "1";
    else if (clave == QLatin1String("TIPO5")) Tipo("1");
    else if (es({"FENAJ2", "FEADQ2"})) r_.v = FechaCampo();
    else if (es({"VALENAJ2", "VALADQ2"})) r_.v = Formateada9();
    else if (sub == QLatin1String("11")) r_.v = "1";
    else if (sub == QLatin1String("44")) r_.v = Formateada9();
    else if (sub == QLatin1String("55")) r_.v = FechaCampo();
  }
}

bool Actividad::Evaluar() {
  const QString& cod = p_.CodigoEspecial;
  const auto es = [&](const char* c) { return EsCodigo100(cod, c); };
  r_ = ValorCodigo::Con({});
  if (es("E008")) E008();
  else if (es("E010")) E010();
  else if (es("E011")) {
    if (Caja5() <= Currency()) {
      r_ = ValorCodigo::Fin();
      return true;
    }
    const qint64 t = Entero100(Caja9());
    const jet::Valor contador(static_cast<long long>(Entero100(Caja5())));
    const int entrada = t == 1 || t == 3 ? 3 : int(t);
    jet::Recordset& rs = it_.Tabla(entrada);
    if (t == 1 || t == 3) it_.Buscar(entrada, {it_.ClaveRenta(), QString(t == 1 ? "E" : "D"), contador});
    else it_.Buscar(entrada, {it_.ClaveRenta(), contador});
    if (rs.NoMatch()) r_ = ValorCodigo::Fin();
    else r_.v = CampoTexto100(rs, t > 7 ? "Descripcion" : "Entidad");
  } else if (es("E026")) {
    if (Caja5() <= Currency()) return true;
    Guardar();
    QString v = SinUltimoDigito(TextoNumeroPlano100(Caja5()).trimmed(), {"4531", "65941", "69191"});
    if (QStringList{"421", "422", "423", "424", "425"}.contains(v) && Caja(p_.Casilla - 2) != Currency(5)) v = "0" + v;
    if (v.size() == 2) {
      p_.TipoValor = "N";
      p_.Longitud = 3;
    }
    r_.v = v;
  } else if (es("E061")) E061();
  else if (es("E064")) {
    if (Caja9() <= Currency()) return true;
    if (p_.Casilla == 1) {
      if (!it_.Buscar(p_.Fuente, Caja9())) {
        r_ = ValorCodigo::Fin();
        return true;
      }
      r_.v = Campo(p_.Campo);
    } else {
      r_.v = TextoImporte100(Caja5());
    }
    if (p_.TipoValor == QLatin1String("A")) r_.v = ImporteCompacto(TextoNumeroPlano100(Caja5()));
  } else if (es("E066")) {
    const Currency b = Caja5();
    r_.v = b == Currency(1) ? "N" : b == Currency(2) ? "S" : b == Currency(3) ? "EO" : "";
    if (it_.e.pagina == 17 && (r_.v == QLatin1String("N") || r_.v == QLatin1String("S"))) r_.v = "ED" + r_.v;
  } else if (es("E067")) {
    if (Caja5() > Currency() && Caja9() > Currency()) r_.v = Campo(p_.Campo).trimmed();
    if (!r_.v.isEmpty() && (it_.e.pagina == 24 || it_.e.pagina == 25)) {
      const std::optional<QDate> f = FechaDesdeTexto(r_.v);
      const int ano = f ? f->year() : 0;
      if (it_.e.pagina == 24) r_.v = ano >= 1989 && ano <= 1994 ? QString("F%1").arg(1995 - ano) : "F7";
      else r_.v = ano >= 1992 && ano <= 1994 ? QString("G%1").arg(2016 - ano) : "G25";
    }
  } else if (es("E068")) E068();
  else if (es("E078")) E078();
  else return false;
  return true;
}

}  // namespace

bool EvaluarCodigoActividad100(Item100& it, ValorCodigo& r) { return Actividad(it, r).Evaluar(); }

}  // namespace vex
