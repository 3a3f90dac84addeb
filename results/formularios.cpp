#include "results/formularios.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <optional>

#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"

namespace vex {

namespace {

constexpr int kUltimoSlot = kSlotsHoja - 1;  // slot 200 is never used

bool EsNumerico(const QString& tipo) {
  return tipo == "N" || tipo == "D" || tipo == "P" || tipo == "n" || tipo == "X";
}

// A literal stored into a numeric field must read as an amount.
double LeerImporte(const Impreso* imp, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return 0;
  const auto v = ImporteDesdeTexto(t);
  if (!v) {
    throw Error(err::TiposNoCoinciden,
                QStringLiteral("El valor \"%1\" no es un número (modelo %2).").arg(t, imp ? imp->ClaveModelo() : ""));
  }
  return v->ADouble();
}

void Asignar(const Impreso& imp, CampoImpreso& c, const QString& valor) {
  if (EsNumerico(c.TipoCampo)) {
    c.ValorNume = LeerImporte(&imp, valor);
  } else {
    AsignarValorCampo(c, valor);
  }
}

QString TextoColumna(const jet::Recordset& rs, const QString& columna) { return rs.Field(columna).Texto(); }

double Redondeo2(double v) { return RedondearImporte(v).ADouble(); }

}  // namespace

void ErrorPosiciones(const Impreso& imp, int hoja, int campo, const QString& motivo) {
  QString texto = QStringLiteral("Error en las posiciones del modelo %1: hoja %2, campo %3")
                      .arg(imp.ClaveModelo())
                      .arg(hoja)
                      .arg(campo);
  if (!motivo.isEmpty()) texto += " (" + motivo + ")";
  throw Error(err::IndiceFueraDeIntervalo, texto + ".");
}

CampoImpreso& Impreso::Referencia(const QString& ref) {
  bool okH = false, okC = false;
  const int hoja = ref.left(2).toInt(&okH);
  const int campo = ref.mid(2, 3).toInt(&okC);
  if (ref.size() != 5 || !okH || !okC) ErrorPosiciones(*this, hoja, campo, "referencia \"" + ref + "\"");
  if (hoja < 1 || hoja > Hojas() || campo < 0 || campo >= kSlotsHoja) ErrorPosiciones(*this, hoja, campo);
  const int slot = TabDeIndice[hoja - 1][campo];
  if (slot < 0 || CamposImpreso[hoja - 1][slot].TipoCampo.isEmpty()) ErrorPosiciones(*this, hoja, campo);
  return CamposImpreso[hoja - 1][slot];
}

QString Impreso::Formula(const CampoImpreso& c) const {
  return c.IndCalculo >= 0 && c.IndCalculo < CalculosImpreso.size() ? CalculosImpreso[c.IndCalculo] : QString();
}

int Impreso::SlotsHoja(int hoja) const {
  const auto& h = CamposImpreso[hoja - 1];
  int n = 0;
  while (n < kUltimoSlot && !h[n].TipoCampo.isEmpty()) ++n;
  return n;
}

void Impreso::Vaciar() {
  CamposImpreso.clear();
  TabDeIndice.clear();
  IndiceDeTab.clear();
  CalculosImpreso.clear();
  AyudasImpreso.clear();
  EscalaImpreso.clear();
}

void AsignarValorCampo(CampoImpreso& c, const QString& valor) {
  if (c.TipoCampo == "A" || c.TipoCampo == "F") {
    c.ValorAlfa = valor;
  } else if (EsNumerico(c.TipoCampo)) {
    c.ValorNume = LeerImporte(nullptr, valor);
  }
}

QString FormatearValorCampo(const CampoImpreso& c) {
  const QString& t = c.TipoCampo;
  if (t == "N" || t == "P") return c.ValorNume == 0 ? QString() : FormatoNumero(c.ValorNume, u"#,##0.00");
  if (t == "D") return FormatoNumero(c.ValorNume, u"0.00");
  if (t == "X") return c.ValorNume == 0 ? QString() : FormatoNumero(c.ValorNume, u"0.0000");
  if (t == "n") return QString::number(c.ValorNume, 'g', 15).replace('.', ',');
  if (t == "A") return c.ValorAlfa.trimmed();
  if (t == "F") {
    // Day first, as every other date of the program and of the form.
    const auto f = FechaDesdeTexto(c.ValorAlfa.trimmed());
    return f ? FormatoFecha(*f, u"dd-mm-yyyy") : c.ValorAlfa.trimmed();
  }
  return {};
}

// ---- Tables ----

bool AbrirTablas(Impreso& imp) {
  const auto abrir = [&](jet::Recordset& rs, jet::Database& db, const QString& tabla, int opciones) {
    const auto r = EjecutarReintentando(
        imp.ventana, "AbrirTablas%()",
        [&] {
          rs = db.OpenRecordset(tabla, jet::dbOpenTable, opciones);
          rs.SetIndex("Principal");
        },
        tabla);
    return !r.has_value();
  };
  return abrir(imp.RsLiquidaciones, BDRenta, "Liquidaciones", 0) &&
         abrir(imp.RsPosiciones, BDLegal, "Posiciones", jet::dbReadOnly);
}

void CerrarTablas(Impreso& imp) {
  for (jet::Recordset* rs : {&imp.RsLiquidaciones, &imp.RsPosiciones}) {
    try {
      if (rs->IsOpen()) rs->Close();
    } catch (const std::exception&) {
    }
    *rs = jet::Recordset();
  }
  imp.Vaciar();
}

bool HayValores(Impreso& imp, const QString& codigo, const QString& modelo, const QString& tipo, int hoja) {
  jet::Recordset& rs = imp.RsLiquidaciones;
  if (rs.RecordCount() == 0) return false;
  rs.Seek(">=", {codigo, modelo, tipo, hoja});
  if (rs.NoMatch()) return false;
  return TextoColumna(rs, "Codigo") == codigo && TextoColumna(rs, "Modelo") == modelo &&
         TextoColumna(rs, "Tipo") == tipo;
}

namespace {

// The model has no layout rows (told to the user already).
struct SinPosiciones {};

void CargarFilas(Impreso& imp) {
  imp.Vaciar();
  imp.CamposImpreso.assign(kMaxHojasImpreso, std::vector<CampoImpreso>(kSlotsHoja));
  imp.TabDeIndice.assign(kMaxHojasImpreso, std::vector<int>(kSlotsHoja, -1));
  imp.IndiceDeTab.assign(kMaxHojasImpreso, std::vector<int>(kSlotsHoja, -1));

  QString tipoDiseno = imp.tipo;
  if (imp.tipo != "A") {
    imp.RsPosiciones.Seek("=", {imp.ClaveModelo(), imp.tipo, 1, 0});
    if (imp.RsPosiciones.NoMatch()) tipoDiseno = "1";
  }
  jet::Recordset rs = BDLegal.OpenRecordset(
      "SELECT * FROM [Posiciones] WHERE Modelo = ? AND Tipo = ? ORDER BY Modelo, Tipo, Hoja, TabCampo",
      jet::dbOpenDynaset, 0, {imp.ClaveModelo(), tipoDiseno});
  if (rs.Eof()) {
    PunteroNormal();
    MsgBox("No hay posiciones para el modelo " + imp.ClaveModelo(), mb::Informacion, "Información");
    throw SinPosiciones();
  }
  const QString clave = imp.ClaveCodigo(), modelo = imp.ClaveModelo();
  int hoja = 0, ultima = 0;
  bool hayValores = false;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int h = rs.Field("Hoja").AsInt();
    const int tab = rs.Field("TabCampo").AsInt();
    const int indice = rs.Field("IndexCampo").AsInt();
    if (h < 1 || h > kMaxHojasImpreso || tab < 0 || tab >= kUltimoSlot || indice < 0 || indice >= kSlotsHoja)
      ErrorPosiciones(imp, h, indice, QStringLiteral("orden %1 fuera de los límites").arg(tab));
    if (h != hoja) {
      hoja = h;
      ultima = std::max(ultima, h);
      hayValores = HayValores(imp, clave, modelo, imp.tipo, hoja);
    }
    CampoImpreso& c = imp.CamposImpreso[h - 1][tab];
    c = CampoImpreso();
    c.TipoCampo = TextoColumna(rs, "TipoCampo").left(1);
    c.NumCar = rs.Field("NumCar").AsInt();
    c.Accesible = rs.Field("Accesible").AsBool();
    c.PCurrX = rs.Field("PCurrX").AsInt();
    c.PCurrY = rs.Field("PCurrY").AsInt();
    c.PAncho = rs.Field("PAncho").AsInt();
    c.PAlto = rs.Field("PAlto").AsInt();
    const QString calculo = TextoColumna(rs, "Calculo");
    if (!calculo.isEmpty()) {
      if (imp.CalculosImpreso.size() >= kMaxTextosImpreso) ErrorPosiciones(imp, h, indice, "demasiadas fórmulas");
      c.IndCalculo = int(imp.CalculosImpreso.size());
      imp.CalculosImpreso << calculo;
    }
    const QString ayuda = TextoColumna(rs, "Ayuda");
    if (!ayuda.trimmed().isEmpty()) {
      if (imp.AyudasImpreso.size() >= kMaxTextosImpreso) ErrorPosiciones(imp, h, indice, "demasiadas ayudas");
      c.IndAyuda = int(imp.AyudasImpreso.size());
      imp.AyudasImpreso << ayuda;
    }
    imp.TabDeIndice[h - 1][indice] = tab;
    imp.IndiceDeTab[h - 1][tab] = indice;
    if (hayValores) {
      imp.RsLiquidaciones.Seek("=", {clave, modelo, imp.tipo, h, indice});
      if (!imp.RsLiquidaciones.NoMatch()) {
        c.ValorAlfa = TextoColumna(imp.RsLiquidaciones, "ValorAlfa");
        c.ValorNume = imp.RsLiquidaciones.Field("ValorNume").AsDouble();
        continue;
      }
    }
    ValorInicialCampo(imp, c, true);
  }
  imp.CamposImpreso.resize(ultima);
  imp.TabDeIndice.resize(ultima);
  imp.IndiceDeTab.resize(ultima);
  if (imp.clase != "A" && imp.modelo == "214") EscalaGraCargar(imp.EscalaImpreso, imp.ClaveModelo());
}

}  // namespace

bool CargarImpreso(Impreso& imp) {
  try {
    const auto r = EjecutarReintentando(imp.ventana, "CargarImpreso%()", [&] { CargarFilas(imp); }, "Posiciones");
    if (!r) return true;
  } catch (const SinPosiciones&) {
  }
  imp.Vaciar();
  return false;
}

void EliminarLiquidacion(const Impreso& imp) {
  BDRenta.Execute("DELETE * FROM [Liquidaciones] WHERE Codigo = ? AND Modelo = ? AND Tipo = ?",
                  {imp.ClaveCodigo(), imp.ClaveModelo(), imp.tipo});
}

bool OpAceptar(Impreso& imp) {
  PunteroEspera();
  jet::Workspace& ws = EspacioBD();
  const auto r = EjecutarReintentando(
      imp.ventana, "OpAceptar()",
      [&] {
        jet::Transaccion t(ws);
        EliminarLiquidacion(imp);
        jet::Recordset& rs = imp.RsLiquidaciones;
        for (int h = 1; h <= imp.Hojas(); ++h) {
          const int n = imp.SlotsHoja(h);
          for (int s = 0; s < n; ++s) {
            const CampoImpreso& c = imp.Campo(h, s);
            rs.AddNew();
            rs.SetField("Codigo", imp.ClaveCodigo());
            rs.SetField("Modelo", imp.ClaveModelo());
            rs.SetField("Tipo", imp.tipo);
            rs.SetField("Hoja", h);
            rs.SetField("IndexCampo", imp.IndiceDeTab[h - 1][s]);
            rs.SetField("TipoCampo", c.TipoCampo);
            rs.SetField("ValorNume", c.ValorNume);
            // An empty text is kept as Null: the column takes no zero-length text.
            rs.SetField("ValorAlfa", c.ValorAlfa.isEmpty() ? jet::Valor() : jet::Valor(c.ValorAlfa));
            rs.Update();
          }
        }
        t.Confirmar();
      },
      "Liquidaciones");
  PunteroNormal();
  return !r.has_value();
}

// ---- Formulas ----

QString AnoImpreso(QChar c) {
  c = c.toUpper();
  const QString campana = EdicionActual().Campana();
  if (c == 'S') return QString::number(QDate::currentDate().year());
  if (c == '0') return campana;
  if (c.isDigit()) {
    const QString blancos(c.digitValue(), ' ');
    QStringList cifras;
    for (QChar d : campana) cifras << QString(d);
    return cifras.join(blancos);
  }
  return {};
}

QString MarcaCondicion(Impreso& imp, const QString& condicion) {
  if (condicion.isEmpty()) return " ";
  const QString marca = condicion.left(1);
  const QStringList grupos = condicion.mid(1).split('|');
  for (const QString& g : grupos) {
    const CampoImpreso& c = imp.Referencia(g.left(5));
    const QChar prueba = g.size() > 5 ? g[5] : QChar();
    bool ok = false;
    switch (prueba.unicode()) {
      case 'X': ok = !c.ValorAlfa.trimmed().isEmpty(); break;
      case 'B': ok = c.ValorAlfa.trimmed().isEmpty(); break;
      case 'P': ok = c.ValorNume > 0; break;
      case 'N': ok = c.ValorNume < 0; break;
      case '0': ok = c.ValorNume == 0; break;
      case 'D': ok = c.ValorNume != 0; break;
      default: ok = false;
    }
    if (!ok) return " ";
  }
  return marca;
}

QString ValorRegistroCampo(Impreso& imp, int longitud, const QString& especificacion) {
  QString espec = especificacion;
  const int barra = espec.indexOf('|');
  if (barra >= 0) {
    if (MarcaCondicion(imp, "*" + espec.mid(barra + 1)) != "*") return {};
    espec = espec.left(barra);
  }
  QString valor;
  if (espec.contains('+')) {
    QStringList partes;
    TrocearTexto(espec, '+', partes);
    for (const QString& p : partes) valor += p.startsWith('@') ? p.mid(1) : TextoColumna(RsContribuyentes, p);
  } else {
    valor = TextoColumna(RsContribuyentes, espec);
  }
  return valor.left(std::max(0, longitud));
}

Currency ValorPorcentajeCampo(Impreso& imp, const QString& especificacion, const QString& tipoDestino) {
  const QString espec = especificacion.startsWith('%') ? especificacion.mid(1) : especificacion;
  const CampoImpreso& c = imp.Referencia(espec.left(5));
  const QChar signo = espec.size() > 5 ? espec[5] : QChar();
  const double factor = LeerImporte(&imp, espec.mid(6));
  double v = Currency::DesdeDouble(c.ValorNume * factor).ADouble();
  if (signo == 'N' && v < 0) v = 0;
  return tipoDestino == "X" ? Currency::DesdeDouble(v) : RedondearImporte(v);
}

QString ValorCuentaBancaria(Impreso& imp, const QString& texto) {
  const QString codigo = texto.left(3);
  const QString resto = texto.mid(4);
  if (codigo == "000") return imp.Referencia(resto.left(5)).ValorAlfa;
  if (codigo != "099") return {};
  const int coma = resto.lastIndexOf(',');
  if (coma < 0) ErrorPosiciones(imp, 0, 0, "\"" + texto + "\"");
  if (MarcaCondicion(imp, "*" + resto.left(coma)) != "*") return {};
  const QString propio = imp.Referencia(resto.mid(coma + 1, 5)).ValorAlfa;
  if (!propio.trimmed().isEmpty()) return propio;
  if (!imp.presentando) return {};
  QStringList partes;
  for (const char* col : {"BancoEntidad2", "BancoOficina2", "BancoDC2", "BancoCuenta2"})
    partes << TextoColumna(RsContribuyentes, col);
  return partes.join(' ');
}

QString EspecRegistroCampo(const Impreso& imp, const CampoImpreso& c) {
  const QString f = imp.Formula(c);
  return f.startsWith("C=") ? f.mid(2) : QString();
}

double EvaluarExpresion(Impreso& imp, const QString& expresion) {
  QString e = expresion;
  const bool sinNegativo = e.startsWith('N');
  if (sinNegativo) e = e.mid(1);
  double r = 0;
  const CampoImpreso* ultimo = nullptr;
  for (int i = 0; i + 6 <= e.size(); i += 6) {
    const QChar op = e[i];
    if (op != '+' && op != '-' && op != '*' && op != '%') continue;
    const CampoImpreso& c = imp.Referencia(e.mid(i + 1, 5));
    ultimo = &c;
    switch (op.unicode()) {
      case '+': r += c.ValorNume; break;
      case '-': r -= c.ValorNume; break;
      case '*': r *= c.ValorNume; break;
      case '%': r = r * c.ValorNume / 100; break;
    }
  }
  if (e.size() % 6 != 0) ErrorPosiciones(imp, 0, 0, "expresión \"" + expresion + "\"");
  if (sinNegativo && r < 0) r = 0;
  if (ultimo && (ultimo->TipoCampo == "D" || ultimo->TipoCampo == "X")) return r;
  return Redondeo2(r);
}

void BuscarEscala(const std::vector<FilaEscala>& escala, Currency base, Currency& baseTramo, Currency& cuota,
                  Currency& porcentaje) {
  if (base < Currency() || escala.empty()) return;
  // The spare row of zeros at the end is not a bracket.
  const std::size_t tramos = escala.size() > 1 ? escala.size() - 1 : escala.size();
  std::size_t i = 0;
  while (i < tramos && !(escala[i].Base > base)) ++i;
  if (i == 0) return;  // below the first bracket
  const FilaEscala& t = escala[i - 1];
  baseTramo = t.Base;
  cuota = t.Cuota;
  porcentaje = t.Porcentaje;
}

void EscalaGraCargar(std::vector<FilaEscala>& escala, const QString& clave) {
  EjecutarReintentando(
      "Rutinas Impreso", "EscalaGraCargar()",
      [&] {
        escala.clear();
        jet::Recordset rs = BDLegal.OpenRecordset("SELECT * FROM [Escalas] WHERE Modelo = ? ORDER BY Indice",
                                                  jet::dbOpenSnapshot, 0, {clave});
        const auto leer = [&](const char* col) {
          const jet::Valor v = rs.Field(col);
          return v.EsNulo() ? Currency() : v.AsCurrency();
        };
        for (; !rs.Eof(); rs.MoveNext()) escala.push_back({leer("Base"), leer("Cuota"), leer("Porcentaje")});
        escala.push_back({});
      },
      "Escalas");
}

namespace {

// The key values that start a group of the scans, and the group's length.
struct Barrido {
  std::vector<int> claves;
  int largo;
};

bool BarridoDe(const QString& op, Barrido& b) {
  static const std::pair<const char*, Barrido> tabla[] = {
      {"002", {{30, 31}, 3}}, {"020", {{10, 11}, 3}}, {"021", {{10, 11}, 4}}, {"022", {{30, 31}, 4}},
      {"023", {{20, 21}, 3}}, {"024", {{20, 21}, 4}}, {"025", {{40, 41}, 3}}, {"026", {{40, 41}, 4}},
      {"027", {{50, 51}, 3}}, {"028", {{50, 51}, 4}}, {"029", {{60}, 3}},     {"030", {{60}, 4}},
  };
  for (const auto& fila : tabla)
    if (op == fila.first) {
      b = fila.second;
      return true;
    }
  return false;
}

}  // namespace

double EvaluarFormula(Impreso& imp, const QString& texto) {
  const QString op = texto.left(3);
  QString lista = texto.mid(4);
  QString expresion;
  if (op == "003") {
    const int barra = lista.indexOf('|');
    if (barra >= 0) {
      expresion = lista.mid(barra + 1).mid(2);
      lista = lista.left(barra);
    }
  }
  const QStringList refs = lista.isEmpty() ? QStringList() : lista.split(',');
  const auto campo = [&](int i) -> CampoImpreso& {
    if (i >= refs.size()) ErrorPosiciones(imp, 0, 0, "faltan referencias en \"" + texto + "\"");
    return imp.Referencia(refs[i].trimmed());
  };
  const auto valor = [&](int i) { return campo(i).ValorNume; };

  if (op == "001") {
    const double p = valor(0), d = valor(1) - valor(2);
    return p > 0 ? d * p / 100 : d;
  }
  if (op == "003") {
    CampoImpreso& f = campo(0);
    f.Accesible = true;
    double r = f.ValorNume;
    for (int i = 1; i < refs.size(); ++i)
      if (valor(i) != 0) {
        f.Accesible = false;
        if (!expresion.isEmpty()) r = EvaluarExpresion(imp, expresion);
        break;
      }
    return r;
  }
  if (op == "004") {
    Currency base, cuota, tipo;
    const Currency v = Currency::DesdeDouble(valor(0));
    BuscarEscala(imp.EscalaImpreso, v, base, cuota, tipo);
    const Currency resto = v - base;
    campo(1).ValorNume = cuota.ADouble();
    campo(2).ValorNume = resto.ADouble();
    campo(3).ValorNume = tipo.ADouble();
    campo(4).ValorNume = Redondeo2(resto.ADouble() * tipo.ADouble() / 100);
    return base.ADouble();
  }
  if (op == "005") {
    int n = 0;
    for (int i = 0; i < refs.size(); ++i)
      if (valor(i) != 0) ++n;
    return n;
  }
  if (op == "010") {
    const double s = valor(0);
    for (int i = 1; i < refs.size(); ++i) campo(i).ValorNume = s;
    return 0;
  }
  Barrido b;
  if (!BarridoDe(op, b)) return 0;
  double suma = 0;
  for (int i = 0; i < refs.size() - 1;) {
    const double clave = valor(i);
    if (std::find(b.claves.begin(), b.claves.end(), clave) == b.claves.end()) {
      ++i;
      continue;
    }
    if (i + b.largo > refs.size()) break;
    double importe = valor(i + 1);
    if (b.largo == 4) importe += valor(i + 2);
    const double tipo = valor(i + b.largo - 1);
    suma += tipo > 0 ? importe * tipo / 100 : importe;
    i += b.largo;
  }
  return suma;
}

// ---- Initial values and recalculation ----

namespace {

const QStringList& IdentidadMiembro() {
  static const QStringList l{"Nif", "Apellido1", "Apellido2", "Nombre", "Apellido1+@ +Apellido2+@, +Nombre"};
  return l;
}

// The value of the holder's own identity from the family members, or nothing without a match.
std::optional<QString> ValorMiembro(const Impreso& imp, const QString& espec) {
  QString sql = "SELECT Nif, Apellido1, Apellido2, Nombre, ImprimeRenta FROM MiembrosUF WHERE Codigo = ?";
  jet::Parametros p{imp.codigo};
  if (imp.tipo == "C") {
    sql += " AND Left(Parentesco, 1) = 'C'";
  } else {
    sql += " AND Left(Parentesco, 1) = 'H' AND Left(ImprimeRenta, 1) = ?";
    p.push_back(imp.tipo.right(1));
  }
  jet::Recordset rs = BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, p);
  std::optional<QString> valor;
  for (; !rs.Eof(); rs.MoveNext()) {
    if (espec.contains('+'))
      valor = TextoColumna(rs, "Apellido1") + " " + TextoColumna(rs, "Apellido2") + " " + TextoColumna(rs, "Nombre");
    else
      valor = TextoColumna(rs, espec);
  }
  return valor;
}

// The value of a "D=" body, by its first character.
QString ValorD(Impreso& imp, const CampoImpreso& c, const QString& cuerpo, bool recalculo) {
  const QChar k = cuerpo.isEmpty() ? QChar() : cuerpo[0];
  if (k == 'T') return imp.tipo;
  if (k == 'M') return NombreMes(QDate::currentDate().month());
  if (k == 'D') return QString::number(QDate::currentDate().day());
  if (k == 'X') return MarcaCondicion(imp, cuerpo.mid(1));
  if (k == '%') return FormatoNumero(ValorPorcentajeCampo(imp, cuerpo, c.TipoCampo), u"0.####");
  if (!recalculo && k == 'E') return AnoImpreso(cuerpo.size() > 1 ? cuerpo[1] : QChar());
  if (recalculo) {
    const QString actual = FormatearValorCampo(c);
    return actual.isEmpty() ? cuerpo : actual;
  }
  return cuerpo;
}

}  // namespace

void ValorInicialCampo(Impreso& imp, CampoImpreso& c, bool cargando) {
  c.ValorNume = 0;
  c.ValorAlfa.clear();
  const QString f = imp.Formula(c);
  if (f.startsWith("C=")) {
    const QString espec = f.mid(2);
    QString v = ValorRegistroCampo(imp, c.NumCar, espec);
    if (cargando && imp.tipo != "D" && IdentidadMiembro().contains(espec))
      if (const auto m = ValorMiembro(imp, espec)) v = m->left(std::max(0, c.NumCar));
    Asignar(imp, c, v);
  } else if (f.startsWith("D=")) {
    const QString cuerpo = f.mid(2);
    if (!cargando && (cuerpo.startsWith('X') || cuerpo.startsWith('%'))) return;
    Asignar(imp, c, ValorD(imp, c, cuerpo, false));
  }
}

void RecalcularCampos(Impreso& imp, int hoja, int slot, const std::function<void(int, int)>& dibujar) {
  for (int h = hoja; h <= imp.Hojas(); ++h) {
    for (int s = h == hoja ? slot : 0; s < kUltimoSlot; ++s) {
      CampoImpreso& c = imp.Campo(h, s);
      if (c.TipoCampo.isEmpty()) break;
      const QString f = imp.Formula(c);
      if (f.isEmpty()) continue;
      if (f.startsWith("D=")) {
        Asignar(imp, c, ValorD(imp, c, f.mid(2), true));
      } else if (f.startsWith("C=")) {
        const QString espec = f.mid(2);
        if (FormatearValorCampo(c).isEmpty() || espec.contains('|'))
          Asignar(imp, c, ValorRegistroCampo(imp, c.NumCar, espec));
      } else if (f.startsWith("F=")) {
        c.ValorNume = EvaluarExpresion(imp, f.mid(2));
      } else if (f.startsWith("E=000") || f.startsWith("E=099")) {
        c.ValorAlfa = ValorCuentaBancaria(imp, f.mid(2));
      } else if (f.startsWith("E=")) {
        // Side effects on other fields happen here, before this field is stored.
        const double v = EvaluarFormula(imp, f.mid(2));
        imp.Campo(h, s).ValorNume = v;
      } else {
        continue;
      }
      if (dibujar && h == hoja) dibujar(h, s);
    }
  }
}

}  // namespace vex
