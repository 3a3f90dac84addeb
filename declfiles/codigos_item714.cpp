// The special and post-processing codes of the wealth-tax page items.
#include <QDate>
#include <QRegularExpression>

#include "calc/core/calculo.h"
#include "declfiles/codigos714.h"
#include "declfiles/actividades100.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/familia100.h"
#include "declfiles/plantillas.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "shell/ficheros_aeat.h"

namespace vex {

namespace {

using P = Paso714;

bool Blanco(const QString& v) { return v.trimmed().isEmpty(); }
bool Positivo(Currency x) { return x > Currency(); }
Currency Caja5(const Evaluacion714& e) { return e.Casilla(e.item.Casilla); }
Currency Caja9(const Evaluacion714& e) { return e.Casilla(e.item.CasillaAux); }

P Con(Evaluacion714& e, const QString& v) {
  e.valor = v;
  return P::Escribir;
}

QString Cifras(qint64 n, int ancho) { return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')).right(ancho); }

// A "yyyymmdd" box as "ddmmyyyy"; eight zeros for a box not above 0.
QString FechaSinBarras(Currency caja) {
  const QString f = FechaDeCasilla100(caja);
  return f.isEmpty() ? QStringLiteral("00000000") : QString(f).remove(u'/');
}

const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                              "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

QString E013(const Evaluacion714& e) {
  const QStringList partes = e.fecha.trimmed().split(u'/');
  if (partes.size() != 3) return {};
  const QString& anio = partes[2];
  switch (e.item.Casilla) {
    case 1: return partes[0];
    case 2: {
      const int m = partes[1].toInt();
      return m >= 1 && m <= 12 ? QString::fromLatin1(kMeses[m - 1]) : QString();
    }
    case 3: return anio;
    case 4: return anio.size() == 4 ? anio.right(2) : anio;
    case 5: return anio.size() == 4 ? anio.right(1) : anio;
    default: return {};
  }
}

// The owner text of E005/E006 and its number for B012.
void Titular(Evaluacion714& e, const QString& campo) {
  QString v = campo.left(1);
  if (!e.Conjunta()) v = QStringLiteral("D");
  if (v == QLatin1String("D")) {
    e.valor = QStringLiteral("DECLARANTE");
    e.segundoTexto = QStringLiteral("2");
  } else if (v == QLatin1String("C")) {
    e.valor = QStringLiteral("CONYUGE");
    e.segundoTexto = QStringLiteral("3");
  } else if (!v.isEmpty() && v.at(0).isDigit()) {
    e.valor = QStringLiteral("HIJO ");
    e.segundoTexto = QString::number(v.toInt() + 3);
  } else {
    e.valor = v;
  }
}

bool BuscarRegistro(Evaluacion714& e, int k, Currency contador) {
  if (k < 0 || k >= int(e.c.TablasCalculo.size())) return false;
  jet::Recordset& rs = e.c.TablasCalculo[std::size_t(k)];
  rs.Seek(QStringLiteral("="), {e.codigo, Entero100(contador)});
  return !rs.NoMatch();
}


// The model-100 rule of a code that reads alike in both files, run on this item. The model-100
// parts the rule does not reach (the other person's boxes, the document) stand empty.
ValorCodigo Regla100(Evaluacion714& e) {
  static std::vector<Currency> sinOtras;
  static const QString sinSecciones;
  static LineasDeclaracion sinLineas;
  static CotizacionesPersona sinCotizaciones;
  static MesesFamilia sinMeses1, sinMeses2;
  EvaluacionItem100 x{e.c,          e.pagina,     e.numeroItem, e.item,      e.registros,   e.casillas,
                      sinOtras,     e.conyugeComputa, sinSecciones, 1,        sinLineas,     QString(),
                      QString(),    QString(),    QString(),    e.persona,   sinCotizaciones, sinMeses1,
                      sinMeses2,    QString(),    QString(),    false,       QString(),     0};
  Item100 it(x);
  ValorCodigo r = EvaluarCodigoEspecial100(it);
  e.segundoTexto = x.textoLateral;
  return r;
}

// What the model-100 rule found, as this file writes it: an end writes nothing.
P Segun100(Evaluacion714& e, const ValorCodigo& r) {
  if (!r.salida) return P::Nada;
  if (r.restaurar) e.restaurar = r.restaurar;
  return Con(e, r.v);
}

P Como100(Evaluacion714& e) { return Segun100(e, Regla100(e)); }

// A numbered kind of TablasCalculo, error 9 outside them.
jet::Recordset& Tabla(Evaluacion714& e, int k) {
  if (k < 0 || k >= int(e.c.TablasCalculo.size())) throw Error(9, DescripcionError(9));
  return e.c.TablasCalculo[std::size_t(k)];
}

// E008: the field of a detail record, by column 11.
P E008(Evaluacion714& e) {
  const PlantillaItem& p = e.item;
  const QString& sub = p.ValorComparado;
  if (sub == QLatin1String("Nif") || sub == QLatin1String("Inc")) return Como100(e);
  if (sub == QLatin1String("Epi")) {
    ValorCodigo r = Regla100(e);
    if (r.v == QLatin1String("---")) r.v = QStringLiteral("  ---");
    return Segun100(e, r);
  }
  if (sub == QLatin1String("EpD")) {
    const ValorCodigo r = Regla100(e);
    // A heading of two figures, which the rule gave its leading zero, is three digits.
    if (r.salida && !e.restaurar && r.v.size() == 3 && r.v.startsWith(u'0')) {
      e.restaurar = std::make_pair(p.TipoValor, int(p.Longitud));
      e.item.TipoValor = QStringLiteral("N");
      e.item.Longitud = 3;
    }
    return Segun100(e, r);
  }
  if (!Positivo(Caja5(e))) return Con(e, QString());
  if (!BuscarRegistro(e, p.Fuente, Caja5(e))) return P::Nada;
  QString v = e.CampoTabla(p.Fuente, p.Campo);
  if ((p.Campo == QLatin1String("FechaAdquisicion") || p.Campo == QLatin1String("FechaTransmision")) &&
      !Blanco(v))
    v = FechaBarras100(v);
  if (p.Campo == QLatin1String("Epigrafe") && v.trimmed() == QLatin1String("0")) return P::Nada;
  if (!p.TextoSiIgual.isEmpty()) v = v == p.ValorComparado ? p.TextoSiIgual : QString();
  return Con(e, v);
}

// E014: the NIF of a detail record, or whether it has one.
P E014(Evaluacion714& e) {
  const PlantillaItem& p = e.item;
  const bool marca = p.CasillaAux == 2;
  if (!Positivo(Caja5(e))) return marca ? Con(e, "0") : P::Nada;
  if (!BuscarRegistro(e, p.Fuente, Caja5(e))) return P::Nada;
  QString v = e.CampoTabla(p.Fuente, p.Campo).trimmed();
  if (v.isEmpty() && e.pagina == 25) v = e.CampoTabla(p.Fuente, QStringLiteral("IdentificacionNoResidente"));
  if (v.isEmpty() && e.pagina == 34) v = e.CampoTabla(p.Fuente, QStringLiteral("NifPaisResidencia"));
  if (marca) return Con(e, Blanco(v) ? "0" : "1");
  if (Blanco(v)) return P::Nada;
  return Con(e, v);
}

// E015: the result of the declaration, by column 5.
P E015(Evaluacion714& e) {
  const PlantillaItem& p = e.item;
  const auto caja = [&e](int n) { return e.Casilla(n); };
  const auto persona = [&e, &p](bool respaldo) {
    const RegistroPersona* r = e.Registro(p.Fuente);
    QString v = r ? r->Texto(p.Campo).trimmed() : QString();
    if (respaldo && v.isEmpty() && p.Fuente == 0 && e.conyugeComputa == 1)
      if (const RegistroPersona* o = e.Registro(1)) v = o->Texto(p.Campo).trimmed();
    return v;
  };
  const auto importe = [&e](Currency x) { return Con(e, TextoImporte714(Positivo(x) ? x : Currency())); };
  // What is to be paid: box 171, else 251, else 90; 171 whenever 169 holds something.
  const auto aPagar = [&caja](bool con251) {
    Currency t = caja(171);
    if (t.EsCero() && con251) t = caja(251);
    if (t.EsCero()) t = caja(90);
    if (!caja(169).EsCero()) t = caja(171);
    return t;
  };
  const auto aDevolver = [&caja] {
    Currency r = -caja(171);
    if (r.EsCero()) r = caja(99);
    if (!caja(169).EsCero()) r = -caja(171);
    return r;
  };
  const bool vacio = !e.Registro(p.Fuente);
  switch (p.Casilla) {
    case 1: {
      Currency t = aPagar(true);
      if (caja(253) >= Currency(1) && caja(253) <= Currency(3)) t = caja(251);
      return importe(t);
    }
    case 2: return importe(aDevolver());
    case 3: {
      if (caja(171) < Currency()) return Con(e, QString());
      if (!Positivo(aPagar(true)) || caja(254) == Currency(2)) return Con(e, QString());
      return Con(e, persona(true));
    }
    case 4:
      if (Positivo(caja(171)) || aDevolver().EsCero()) return Con(e, QString());
      return Con(e, persona(true));
    case 6: {
      const Currency w = aPagar(false);
      return Positivo(w) ? Con(e, TextoImporte714(w)) : Con(e, QString());
    }
    case 7:
      if (vacio || (caja(253) == Currency(3) && caja(98) < Currency()) || (caja(90).EsCero() && caja(171).EsCero()))
        return Con(e, QString());
      return Con(e, persona(caja(90) < Currency()));
    case 8:
      if (vacio || !e.Conjunta()) return Con(e, QString());
      return Con(e, persona(true));
    default: return Con(e, QString());
  }
}

// E020: a field of the family member whose counter box column 5 holds, by column 11.
P E020(Evaluacion714& e) {
  PlantillaItem& p = e.item;
  if (!Positivo(Caja5(e))) return p.TipoValor == QLatin1String("N") ? Con(e, "0") : P::Nada;
  const bool contribuyente = p.Casilla == 2008 && Caja5(e) == Currency(999);
  jet::Recordset& rs = Tabla(e, contribuyente ? 0 : p.Fuente);
  const QString& clase = p.ValorComparado;
  const auto campo = [&rs](const QString& c) { return CampoTexto100(rs, c); };
  const QString v = campo(p.Campo);
  const auto primera = [&v] {
    const QString l = v.left(1);
    return l == QLatin1String(".") ? QString() : l;
  };
  if (clase == QLatin1String("1")) {
    if (contribuyente) rs.Seek(QStringLiteral("="), {e.codigo});
    else rs.Seek(QStringLiteral("="), {e.codigo, Entero100(Caja5(e))});
    if (rs.NoMatch()) {
      if (p.Casilla >= 0 && p.Casilla < int(e.casillas.size())) e.casillas[std::size_t(p.Casilla)] = Currency();
      return P::Nada;
    }
    return Con(e, campo(p.Campo));
  }
  if (clase == QLatin1String("3") || clase == QLatin1String("11")) {
    const int convivencia = int(Val(QStringLiteral("0") + campo(QStringLiteral("Convivencia")).trimmed()));
    const QString letra = LetraParentesco100(v.left(1), e.conyugeComputa != 0, e.DeConyuge(), convivencia,
                                             campo(QStringLiteral("OtrasFiliaciones")).startsWith(u'3'));
    if (clase == QLatin1String("3")) return Con(e, letra);
    return Con(e, letra == QLatin1String("A") || letra == QLatin1String("D") ? "2" : "1");
  }
  if (clase == QLatin1String("4")) return Con(e, Blanco(v) ? QString() : FechaBarras100(v.trimmed()));
  if (clase == QLatin1String("5"))
    return Con(e, ClaseDiscapacidad100(v, campo(QStringLiteral("AyudaTercerasPersonas")).trimmed() == QString::fromUtf8("Sí")));
  if (clase == QLatin1String("6")) return Con(e, primera());
  if (clase == QLatin1String("7")) {
    const qint64 n = qint64(Val(QStringLiteral("0") + v.trimmed()));
    return Con(e, n > 0 ? QString::number(n) : QString());
  }
  if (clase == QLatin1String("8")) {
    const QString l = primera();
    if (l == QLatin1String("D")) return Con(e, e.DeConyuge() ? "C" : "D");
    if (l == QLatin1String("C")) return Con(e, e.DeConyuge() ? "D" : "C");
    return Con(e, QString());
  }
  const auto nombre = [&campo] {
    return campo(QStringLiteral("Apellido1")).trimmed() + u' ' + campo(QStringLiteral("Apellido2")).trimmed() + u' ' +
           campo(QStringLiteral("Nombre")).trimmed();
  };
  if (clase == QLatin1String("9")) return Con(e, nombre().left(15).leftJustified(15, u' '));
  if (clase == QLatin1String("10")) return Con(e, "1");
  if (p.Campo == QLatin1String("ApeNombre")) {
    const QString n = campo(QStringLiteral("Apellido1")) + u' ' + campo(QStringLiteral("Apellido2")) + u' ' +
                      campo(QStringLiteral("Nombre"));
    return Con(e, n.trimmed() == QLatin1String(",") ? QString() : n);
  }
  return Con(e, v);
}

// The identification data of the person records.
P E029(Evaluacion714& e) {
  const PlantillaItem& p = e.item;
  const int k = p.Fuente;
  const bool numero = p.TipoValor == QLatin1String("N") || p.TipoValor == QLatin1String("X");
  QString v = numero ? QStringLiteral("0") : QString();
  const RegistroPersona* r = e.Registro(k);
  if (!r) return Con(e, v);
  v = r->Texto(p.Campo).trimmed();
  const auto vacio = [&] { return v.isEmpty() || v == QLatin1String("0"); };
  if (p.CasillaAux == 0 && vacio()) {
    if (k == 1) {
      if (const RegistroPersona* o = e.Registro(0)) v = o->Texto(p.Campo).trimmed();
    } else if (const RegistroPersona* o = e.Registro(k + 1)) {
      v = o->Texto(p.Campo).trimmed();
    }
  }
  if (e.DeMiembro() && vacio()) {
    if (p.Campo == QLatin1String("CodigoProvincia")) {
      const QString cp = e.CampoTabla(k, QStringLiteral("CodigoPostal"));
      if (cp.size() >= 3) v = cp.left(2);
    } else if (p.Campo == QLatin1String("Nacionalidad1")) {
      v = e.CampoTabla(k, QStringLiteral("Nacionalidad")).left(1);
      if (v.isEmpty()) v = QStringLiteral("0");
    } else {
      v = e.CampoTabla(k, p.Campo);
    }
  }
  if (p.Campo == QLatin1String("Nacionalidad1") && vacio())
    v = e.nacionalidadDeCasilla137 && e.Casilla(137) == Currency(1) ? QStringLiteral("1") : QStringLiteral("0");
  if (!p.TextoSiIgual.isEmpty()) {
    if (p.Campo == QLatin1String("Solicitud") && !v.isEmpty())
      return Con(e, v.startsWith(u'2') && p.ValorComparado == QLatin1String("2") ? "1" : "0");
    if (p.Campo == QLatin1String("Sexo")) {
      v = v.left(1);
      if (v.isEmpty()) v = QStringLiteral("H");
    }
    v = v == p.ValorComparado ? p.TextoSiIgual : QString();
    v = v == QLatin1String("X") ? QStringLiteral("1") : QStringLiteral("0");
  }
  if (p.Campo.startsWith(QLatin1String("Telefono")) || p.Campo.startsWith(QLatin1String("Movil")))
    v = CampoFicheroAEAT2(v, QStringLiteral("T"), p.Longitud, 0);
  if (p.Campo.compare(QLatin1String("EMAIL"), Qt::CaseInsensitive) == 0) {
    const int desde = p.Casilla == 0 ? 86 : p.Casilla == 1 ? 76 : 0;
    if (desde > 0 && !Blanco(e.registro.mid(desde - 1, 50))) v.clear();
  }
  if (p.Campo == QLatin1String("Discapacidad")) {
    if (v.size() < 2 || v <= QLatin1String("32")) v = QStringLiteral("0");
    else if (p.Longitud == 1)
      v = ClaseDiscapacidad100(v, r->Texto(QStringLiteral("AyudaTercerasPersonas")).trimmed() == QString::fromUtf8("Sí"));
  }
  return Con(e, v);
}

void Especiales(std::map<QString, Codigo714>& m) {
  m["E000"] = [](Evaluacion714& e) {
    return Con(e, QString(std::max<int>(0, e.item.Casilla), e.item.TipoValor == QLatin1String("A") ? u' ' : u'0'));
  };
  m["E001"] = [](Evaluacion714& e) {
    if (e.DeMiembro()) return P::Nada;
    const QString v = e.CampoTabla(e.DeConyuge() ? 1 : e.item.Fuente, e.item.Campo);
    const QDate d = LeerFecha714(v);
    if (e.Conjunta() || v.trimmed().isEmpty() || !d.isValid()) return Con(e, "0");
    return Con(e, d.toString(QStringLiteral("ddMM")) + QString::number(e.ejercicio));
  };
  m["E005"] = [](Evaluacion714& e) {
    if (!Positivo(Caja5(e))) return Con(e, QString());
    if (!BuscarRegistro(e, e.item.Fuente, Caja5(e))) return P::Nada;
    Titular(e, e.CampoTabla(e.item.Fuente, e.item.Campo));
    return P::Escribir;
  };
  // Read alike in the model-100 file.
  for (const char* c : {"E006", "E021", "E023", "E024", "E031", "E032"}) m[c] = Como100;
  m["E008"] = E008;
  m["E014"] = E014;
  m["E015"] = E015;
  m["E020"] = E020;
  m["E026"] = [](Evaluacion714& e) {
    if (!Positivo(Caja5(e))) return P::Nada;
    ValorCodigo r = Regla100(e);
    if (e.pagina == 8 && r.v.size() == 4) r.v = r.v.left(3) + u'.' + r.v.right(1);
    return Segun100(e, r);
  };
  m["E057"] = [](Evaluacion714& e) {
    if (!Positivo(Caja5(e))) return P::Nada;
    const ValorCodigo r = Regla100(e);
    return Blanco(r.v) ? P::Nada : Segun100(e, r);
  };
  m["E007"] = [](Evaluacion714& e) {
    const RegistroPersona* r = e.Registro(e.item.Fuente);
    const QString v = r ? r->Texto(e.item.Campo).trimmed() : QString();
    if (v == QLatin1String(",")) return P::Nada;
    return Con(e, v);
  };
  m["E009"] = [](Evaluacion714& e) {
    const Currency b = Caja5(e);
    if (!Positivo(b)) return Con(e, QString());
    if (b == Currency(2)) return Con(e, "DECLARANTE");
    if (b == Currency(3)) return Con(e, "CONYUGE");
    if (b == Currency(10)) return Con(e, "COMUN");
    if (e.item.Casilla >= 0 && e.item.Casilla < int(e.casillas.size())) e.casillas[std::size_t(e.item.Casilla)] = b + 4;
    return Con(e, "HIJO ");
  };
  m["E013"] = [](Evaluacion714& e) { return Con(e, E013(e)); };
  m["E016"] = [](Evaluacion714& e) {
    const Currency b = Caja5(e);
    const bool uno = (b == Currency(e.item.CasillaAux) && e.item.ValorComparado == QLatin1String("X")) ||
                     (b == Currency(3) && (e.item.Casilla == 2385 || e.item.Casilla == 2399));
    return Con(e, uno ? "1" : "0");
  };
  m["E017"] = [](Evaluacion714& e) {
    if (!Positivo(Caja9(e)) || !Positivo(Caja5(e))) return Con(e, QString());
    return Con(e, e.item.TextoSiIgual == QLatin1String("1") ? QStringLiteral("Importe Cuota I.R.P.F.")
                                                             : TextoImporte714(Caja9(e)));
  };
  m["E018"] = [](Evaluacion714& e) {
    if (e.item.Casilla == 90) {
      if (Positivo(e.Casilla(171))) return Con(e, "I");
      const Currency b = e.Casilla(90);
      if (Positivo(b)) return Con(e, e.Casilla(254) == Currency(3) ? "U" : "I");
      if (b.EsCero()) return Con(e, "N");
      return Con(e, e.Casilla(253) == Currency(3) ? "R" : "D");
    }
    if (Positivo(Caja5(e))) return Con(e, e.Casilla(1210) == Currency(3) ? "U" : "I");
    return Con(e, "N");
  };
  m["E019"] = [](Evaluacion714& e) {
    return Con(e, e.item.Casilla == (e.Conjunta() ? 2 : 1) ? QStringLiteral("X") : QString());
  };
  const auto uno = [](Evaluacion714& e) { return Con(e, Positivo(Caja5(e)) ? "1" : "0"); };
  m["E022"] = uno;
  m["E028"] = uno;
  m["E025"] = [](Evaluacion714& e) { return Con(e, QString::number(e.ejercicio) + QStringLiteral("0A")); };
  m["E027"] = [](Evaluacion714& e) {
    const Currency suma = Caja5(e) + Caja9(e);
    if (e.item.TipoValor == QLatin1String("D")) {
      if (e.item.Casilla >= 0 && e.item.Casilla < int(e.casillas.size())) e.casillas[std::size_t(e.item.Casilla)] = suma;
      return Con(e, TextoImporte714(suma));
    }
    if (suma.EsCero()) return P::Nada;
    return Con(e, TextoImporte714(suma));
  };
  m["E029"] = E029;
  m["E030"] = [](Evaluacion714& e) {
    const Currency d = Caja9(e) - Caja5(e);
    if (d.EsCero()) return P::Nada;
    e.valor = TextoImporte714(d);
    EscribirCampo714(e);
    e.paginaConDatos = true;
    return P::Nada;
  };
  m["E033"] = [](Evaluacion714& e) { return Con(e, TextoImporte714(!Caja9(e).EsCero() ? Caja9(e) : Caja5(e))); };
  m["E050"] = [](Evaluacion714& e) { return Con(e, ImporteCompacto(TextoNumeroPlano100(Caja5(e)))); };
  m["E053"] = [](Evaluacion714& e) { return Con(e, Positivo(Caja5(e)) ? e.item.ValorComparado : QString()); };
  const auto fecha = [](Evaluacion714& e) { return Con(e, FechaSinBarras(Caja5(e))); };
  m["E054"] = fecha;
  m["Fech"] = fecha;
  m["E055"] = [](Evaluacion714& e) { return Con(e, Caja5(e) == Currency(216400) ? "1" : "0"); };
  m["E056"] = [](Evaluacion714& e) {
    QString v = QStringLiteral("0");
    if (e.Casilla(90) < Currency() || e.Casilla(171) < Currency()) {
      if (e.Casilla(253) == Currency(3)) v = QStringLiteral("2");
      else if (e.Casilla(253) == Currency(4)) v = QStringLiteral("1");
    }
    return Con(e, v);
  };
  m["E058"] = [](Evaluacion714& e) {
    const Currency b = Caja5(e);
    if (!Positivo(b) && !Positivo(e.Casilla(1793))) return P::Nada;
    const qint64 n = Entero100(b);
    switch (e.item.CasillaAux) {
      case 1: return Con(e, QStringLiteral("ES") + Cifras(n, 2));
      case 2: return Con(e, Cifras(n, 4));
      case 3: return Con(e, Cifras(n, 2));
      case 4: return Con(e, Cifras(n, 10));
      default: return P::Nada;
    }
  };
  m["E580"] = [](Evaluacion714& e) {
    if (!Positivo(Caja5(e))) return P::Nada;
    return Con(e, CodigoCuenta100(Caja5(e), e.Casilla(1853), e.Casilla(1854), e.Casilla(1855), e.Casilla(1858)));
  };
  m["E060"] = [](Evaluacion714& e) {
    if (Caja5(e).EsCero() && Caja9(e).EsCero()) return Con(e, QString());
    return Con(e, e.CampoTabla(0, e.item.Campo));
  };
  m["bbbb"] = [](Evaluacion714&) { return P::Nada; };
  // The zeros of the field's length are built but, as the layout has it, not written.
  m["0000"] = [](Evaluacion714&) { return P::Nada; };
}

void Postprocesos(std::map<QString, Postproceso714>& m) {
  m["B001"] = [](Evaluacion714& e) {
    const QString c = e.valor.isEmpty() ? QStringLiteral("S") : e.valor.left(1);
    e.valor = c == QLatin1String("C") ? QStringLiteral("2")
              : c == QLatin1String("S") || c == QLatin1String("P") ? QStringLiteral("1")
              : c == QLatin1String("V")                            ? QStringLiteral("3")
                                                                   : QStringLiteral("4");
    if (e.DeMiembro()) e.valor = QStringLiteral("1");
    return true;
  };
  m["B002"] = [](Evaluacion714& e) {
    e.valor = e.Conjunta() ? QStringLiteral("2") : QStringLiteral("1");
    return true;
  };
  m["B003"] = [](Evaluacion714& e) {
    e.item.TipoValor = QStringLiteral("A");
    e.valor = e.CampoTabla(e.item.Fuente, e.item.Campo).trimmed() == QLatin1String("-1") ? QStringLiteral("X")
                                                                                        : QStringLiteral(" ");
    return true;
  };
  m["B004"] = [](Evaluacion714& e) {
    const RegistroPersona* r = e.Registro(e.item.Fuente);
    const auto t = [r](const char* c) { return r ? r->Texto(QString::fromLatin1(c)) : QString(); };
    const QString apellidos = (t("Apellido1") + u' ' + t("Apellido2")).left(30).leftJustified(30, u' ');
    const QString nombre = t("Nombre").left(15).leftJustified(15, u' ');
    const qsizetype i = nombre.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
    e.valor = apellidos + (i < 0 ? QString() : nombre.mid(i));
    return true;
  };
  m["B006"] = [](Evaluacion714& e) {
    e.valor = e.valor == QLatin1String("X") ? QStringLiteral("6") : QStringLiteral("7");
    return true;
  };
  m["B007"] = [](Evaluacion714& e) {
    e.valor = e.fecha;
    return true;
  };
  m["B009"] = [](Evaluacion714& e) {
    const QString v = e.CampoTabla(e.item.Fuente, e.item.Campo);
    e.valor = v;
    if (!v.trimmed().isEmpty()) {
      const QDate d = LeerFecha714(v);
      if (d.isValid()) e.valor = d.toString(QStringLiteral("ddMMyy"));
    }
    return true;
  };
  m["B011"] = [](Evaluacion714& e) { return !Blanco(e.valor) && e.valor != QLatin1String("0"); };
  m["B012"] = [](Evaluacion714& e) {
    const Currency b = Caja5(e);
    e.valor = !Positivo(b)         ? QStringLiteral("0")
              : b == Currency(1)   ? QStringLiteral("2")
              : b == Currency(2)   ? QStringLiteral("3")
              : b == Currency(10)  ? QStringLiteral("1")
                                   : QString::number(Entero100(b) - 2);
    if (!e.segundoTexto.isEmpty()) e.valor = e.segundoTexto;
    return true;
  };
  m["B013"] = [](Evaluacion714& e) {
    const Currency b = Caja5(e);
    e.valor = QStringLiteral(" ");
    if (b == Currency(1)) e.valor = QStringLiteral("X ");
    else if (b == Currency(2)) e.valor = QStringLiteral(" X");
    else if (b == Currency(3)) e.valor = QStringLiteral("XX");
    if (Positivo(b) && !e.Conjunta()) e.valor = QStringLiteral("X ");
    return true;
  };
  m["B014"] = [](Evaluacion714& e) {
    e.valor = Positivo(Caja5(e)) ? TextoNumeroPlano100(Caja5(e)).trimmed() : QString();
    return true;
  };
  m["B015"] = [](Evaluacion714& e) {
    e.valor = Positivo(Caja9(e)) ? QStringLiteral("2") : Positivo(Caja5(e)) ? QStringLiteral("1") : QString();
    return true;
  };
  m["B016"] = [](Evaluacion714&) { return true; };
  m["B017"] = [](Evaluacion714& e) {
    const QString c = e.CampoTabla(e.item.Fuente, e.item.Campo).left(1);
    e.valor = c == QLatin1String("G") ? QStringLiteral("5") : c == QLatin1String("S") ? QStringLiteral("6") : QStringLiteral("7");
    return !e.DeMiembro() && e.conyugeComputa != 0;
  };
  m["B018"] = [](Evaluacion714& e) {
    const bool numero = e.item.TipoValor == QLatin1String("N") || e.item.TipoValor == QLatin1String("X");
    e.valor = numero ? QStringLiteral(" 0") : QStringLiteral(" ");
    return true;
  };
}

}  // namespace

const TablaCodigos714& CodigosModelo714() {
  static const TablaCodigos714 tabla = [] {
    TablaCodigos714 t;
    Especiales(t.especiales);
    Postprocesos(t.postproceso);
    return t;
  }();
  return tabla;
}

}  // namespace vex
