#include "calc/core/resultados.h"

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>

#include <cstring>

#include <QSysInfo>
#include <QtEndian>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/dao.h"

namespace vex {

namespace {

const QString kResultados = QStringLiteral("Resultados");

// Runs the creation of one table when it is missing.
bool CrearTabla(jet::Database& db, const QString& rutina, const QString& tabla, const QString& crear,
                const QString& indice) {
  bool existe = false;
  if (EjecutarReintentando({}, rutina, [&] { existe = db.TableDefs().IndexOf(tabla) >= 0; }, tabla)) return false;
  if (existe) return true;
  if (EjecutarReintentando({}, rutina, [&] { db.Execute(crear); }, tabla)) return false;
  return !EjecutarReintentando({}, rutina, [&] { db.Execute(indice); }, tabla);
}

QString Indice(const QString& tabla, const QString& campos) {
  return QStringLiteral("CREATE INDEX [Principal] ON [") + tabla + QStringLiteral("] (") + campos +
         QStringLiteral(") With Primary;");
}

QString DefinicionOtrosResultados(const QString& tabla) {
  QString sql = QStringLiteral("CREATE TABLE [") + tabla + QStringLiteral("] ") +
                QStringLiteral("(ClaveRenta TEXT(9),Persona TEXT(2),Campo1 BYTE,Campo2 BYTE,Contador COUNTER");
  for (int n = 1; n <= kParesHoja; ++n)
    sql += QStringLiteral(",Casilla%1 SHORT,Cantidad%1 CURRENCY").arg(n);
  return sql + QStringLiteral(")");
}

// Val of "0" followed by the text: the leading digits as a number.
Currency Numero(const QString& texto) {
  std::int64_t v = 0;
  for (QChar ch : QString(QStringLiteral("0") + texto.trimmed())) {
    if (ch < u'0' || ch > u'9' || v > 99999999999999LL) break;
    v = v * 10 + (ch.unicode() - u'0');
  }
  return Currency::DesdeUnidades(v);
}

}  // namespace

QString NombreResultadosVersion() {
  return kResultados + EdicionActual().Version().remove(QLatin1Char('.'));
}

bool CrearResultados(jet::Database& temporal) {
  const QString rutina = QStringLiteral("Crear Resultados");
  if (!CrearTabla(temporal, rutina, kResultados,
                  QStringLiteral("CREATE TABLE [Resultados] (ClaveRenta TEXT(9),Persona TEXT(2),Cantidad LONGBINARY"
                                 ",Cantidad2 LONGBINARY,Cantidad3 LONGBINARY,NumHijo1 TEXT(2),NifHijo1 TEXT(10)"
                                 ",CantidadH1 LONGBINARY,NumHijo2 TEXT(2),NifHijo2 TEXT(10),CantidadH2 LONGBINARY)"),
                  Indice(kResultados, QStringLiteral("ClaveRenta,Persona"))))
    return false;
  const QString copia = NombreResultadosVersion();
  bool existe = false;
  if (EjecutarReintentando({}, rutina, [&] { existe = temporal.TableDefs().IndexOf(copia) >= 0; }, copia))
    return false;
  if (existe) return true;
  return !EjecutarReintentando(
      {}, rutina,
      [&] { temporal.Execute(QStringLiteral("SELECT * into ") + copia + QStringLiteral(" FROM [Resultados];")); },
      copia);
}

bool CrearOtrosResultados(jet::Database& temporal) {
  const QString rutina = QStringLiteral("Crear Otros Resultados");
  const QString campos = QStringLiteral("ClaveRenta,Persona,Campo1,Campo2,Contador");
  for (const QString& tabla : {QStringLiteral("OtrosResultados"), QStringLiteral("DupOtrosResultados")})
    if (!CrearTabla(temporal, rutina, tabla, DefinicionOtrosResultados(tabla), Indice(tabla, campos))) return false;
  return true;
}

bool CrearResultadosDeclaraciones(jet::Database& temporal) {
  const QString tabla = QStringLiteral("ResultadosDeclaraciones");
  QString sql = QStringLiteral(
      "CREATE TABLE [ResultadosDeclaraciones] (Codigo TEXT(9),Contador COUNTER,Nif TEXT(9),Nombre TEXT(50)"
      ",Tributacion TEXT(25),Renta CURRENCY,Plazo2 CURRENCY,Patrimonio CURRENCY,CuotaIntegra CURRENCY");
  for (int n = 1; n <= 5; ++n) sql += QStringLiteral(",Alfa%1 TEXT(50)").arg(n);
  for (int n = 1; n <= 5; ++n) sql += QStringLiteral(",Importe%1 CURRENCY").arg(n);
  sql += QStringLiteral(")");
  return CrearTabla(temporal, QStringLiteral("Crear Resultados Declaraciones"), tabla, sql,
                    Indice(tabla, QStringLiteral("Codigo,Contador")));
}

QByteArray BloqueCasillas(const Casillas& casillas, int columna) {
  const int n = casillas.NumCasillas();
  if (n < 3) return QByteArray(std::size_t(std::max(n, 0)) * 8, '\0');
  // A column's boxes lie together, so the image is written from them in one sweep; only the
  // first and last entries, which hold no box, are cleared.
  QByteArray bloque(std::size_t(n) * 8, Qt::Uninitialized);
  std::memset(bloque.data(), 0, 8);
  std::memset(bloque.data() + std::size_t(n - 1) * 8, 0, 8);
  const Currency* caja = &casillas(casilla::TRAB_DINERARIAS, columna);
  char* destino = bloque.data() + 8;
  if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian && sizeof(Currency) == 8 &&
                std::is_trivially_copyable_v<Currency>) {
    std::memcpy(destino, caja, std::size_t(n - 2) * 8);  // the boxes' own bytes are the image's
  } else {
    for (int b = 1; b < n - 1; ++b, ++caja, destino += 8)
      qToLittleEndian(std::int64_t(caja->Diezmilesimas()), destino);
  }
  return bloque;
}

namespace {

// The image of a column for a statement that writes it at once: the column's own boxes, without
// a copy, when its first and last are 0 (as the image has them), else BloqueCasillas. It holds
// the array's memory, so it must be written before the array changes and not be kept.
QByteArray ImagenAlPaso(const Casillas& casillas, int columna) {
  const int n = casillas.NumCasillas();
  if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian && sizeof(Currency) == 8 &&
                std::is_trivially_copyable_v<Currency>) {
    if (n >= 3) {
      const Currency* cajas = casillas.Cajas(columna);
      if (cajas[0].EsCero() && cajas[n - 1].EsCero())
        return QByteArray::fromRawData(reinterpret_cast<const char*>(cajas), qsizetype(n) * 8);
    }
  }
  return BloqueCasillas(casillas, columna);
}

}  // namespace

Currency ImporteBloque(const QByteArray& bloque, int casilla) {
  if (casilla < 0 || (casilla + 1) * 8 > bloque.size()) return {};
  std::uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | std::uint8_t(bloque[casilla * 8 + k]);
  return Currency::DesdeDiezmilesimas(std::int64_t(v));
}

CasillasFila::CasillasFila(const QByteArray& imagen, int numCasillas) : v_(std::size_t(std::max(numCasillas, 0))) {
  const QByteArray bloque = imagen.left(qsizetype(numCasillas) * 8);
  for (int b = 0; b < numCasillas; ++b) v_[std::size_t(b)] = ImporteBloque(bloque, b);
}

CasillasFila::CasillasFila(const jet::Valor& cantidad, int numCasillas)
    : CasillasFila(cantidad.EsNulo() ? QByteArray() : cantidad.AsBytes(), numCasillas) {}

Currency CasillasFila::operator[](int casilla) const {
  return casilla >= 0 && std::size_t(casilla) < v_.size() ? v_[std::size_t(casilla)] : Currency();
}

Currency CasillasFila::Suma(const char* formula) const {
  Currency total;
  if (!formula) return total;
  int signo = 1, numero = -1;
  auto sumar = [&] {
    if (numero >= 0) total += signo > 0 ? (*this)[numero] : -(*this)[numero];
    numero = -1;
  };
  for (const char* p = formula; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      numero = (numero < 0 ? 0 : numero * 10) + (*p - '0');
    } else if (*p == '+' || *p == '-') {
      sumar();
      signo = *p == '+' ? 1 : -1;
    }
  }
  sumar();
  return total;
}

QString CodigoPersona(const QString& p) {
  if (p == QLatin1String(" ")) return QStringLiteral("  ");
  if (p == QLatin1String("D")) return QStringLiteral("A ");
  if (p == QLatin1String("C")) return QStringLiteral("B ");
  return QStringLiteral("H") + p;
}

namespace {

// The columns of a result row after its key.
enum ColumnaFila {
  kCantidad, kCantidad2, kCantidad3, kNumHijo1, kNifHijo1, kCantidadH1, kNumHijo2, kNifHijo2, kCantidadH2,
  kColumnasFila
};
constexpr const char* kNombresFila[kColumnasFila] = {"Cantidad", "Cantidad2", "Cantidad3", "NumHijo1", "NifHijo1",
                                                      "CantidadH1", "NumHijo2", "NifHijo2", "CantidadH2"};

// One result row: a column it does not have stays Null. Its images are the array's own boxes
// (ImagenAlPaso): it is written as soon as it is made.
struct FilaResultados {
  std::array<jet::Valor, kColumnasFila> valores;

  void Grabar(Calculo& c, const QString& codigo, const QString& persona) const {
    TablasDelContribuyente* t = c.tablasDelContribuyente;
    auto* enSuSitio = t && t->resultados && t->resultados->codigo == codigo ? &*t->resultados : nullptr;
    if (!enSuSitio || !Reescribir(c, codigo, persona)) Anadir(c, codigo, persona);
    if (enSuSitio && !enSuSitio->personas.contains(persona)) enSuSitio->personas << persona;
  }

  void Anadir(Calculo& c, const QString& codigo, const QString& persona) const {
    auto& rs = c.RsResultados;
    rs.AddNew();
    try {
      rs.SetField(QStringLiteral("ClaveRenta"), codigo);
      rs.SetField(QStringLiteral("Persona"), persona);
      // The record set keeps what it is given: images of the array's own memory are copied.
      for (int i = 0; i < kColumnasFila; ++i) {
        const jet::Valor& v = valores[std::size_t(i)];
        if (v.EsNulo()) continue;
        if (v.clase() == jet::Valor::Clase::Binario) {
          const QByteArray imagen = v.AsBytes();
          rs.SetField(QLatin1String(kNombresFila[i]), QByteArray(imagen.constData(), imagen.size()));
        } else {
          rs.SetField(QLatin1String(kNombresFila[i]), v);
        }
      }
      rs.Update();
    } catch (...) {
      rs.CancelUpdate();
      throw;
    }
  }

  // Writes the row over the stored one of the same key and person, when there is one. Same
  // values make a record of the same size, which SQLite writes over in place, touching no page
  // whose bytes are unchanged.
  bool Reescribir(Calculo& c, const QString& codigo, const QString& persona) const {
    static const QString sql = [] {
      QStringList asignaciones;
      for (const char* nombre : kNombresFila) asignaciones << QLatin1String(nombre) + QStringLiteral(" = ?");
      return QStringLiteral("UPDATE [Resultados] SET ") + asignaciones.join(u',') +
             QStringLiteral(" WHERE ClaveRenta = ? AND Persona = ?");
    }();
    jet::Parametros p(valores.begin(), valores.end());
    p.push_back(codigo);
    p.push_back(persona);
    c.BDTemporal.Execute(sql, p);
    return c.BDTemporal.RecordsAffected() > 0;
  }
};

// The settlement of one column and its row; every step is retried on its own.
class Grabacion {
 public:
  Grabacion(Calculo& c, const QString& codigo, const QString& tributacion, QString& individual)
      : c_(c), e_(c.e), codigo_(codigo), tributacion_(tributacion), individual_(individual) {}

  bool Columna(int i) {
    i_ = i;
    const QString persona = e_.PersonaColumna(i);
    if (tributacion_ == QLatin1String("C") && i >= 1 && !Paso([&] { Conjunta(); })) return false;
    if (!Paso([&] { Limites(persona); })) return false;
    if (i == 0 && !Paso([&] { Compensacion(); })) return false;
    if (!Paso([&] { Plazos(persona); })) return false;
    return !PasadaGuardaResultados(c_) || Paso([&] { Fila(persona); });
  }

 private:
  Currency& C(int b) { return e_.Casillas(b, i_); }
  Currency& C1(int b) { return e_.Casillas(b, i_ + 1); }

  bool Paso(const std::function<void()>& paso) {
    return !EjecutarReintentando({}, QStringLiteral("Procedimiento de Grabación de Datos"), paso);
  }

  void Conjunta() {
    C(casilla::RES_RESULTADO) = C(casilla::RESINGDEV) = C(casilla::MARCA_ANUALIDADES) = Currency();
    C(casilla::MARCA_DECLARACION_INDIVIDUAL) = 2;
    individual_ = QStringLiteral("S");
    const int comunidad = C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) > Currency()
                              ? int(C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA).ADouble())
                              : int(C(casilla::COMUNIDAD_PATRIMONIO).ADouble());
    if (c_.pasos.CalculoCuotaPatrimonio)
      c_.pasos.CalculoCuotaPatrimonio(c_, i_, e_.DatosPago.ImprimirPatrimonioDeclarante,
                                      e_.DatosPago.ImprimirPatrimonioConyuge, individual_, tributacion_, comunidad);
  }

  void Limites(const QString& persona) {
    const auto L = [&](int p, int m) -> Currency { return e_.LimitesAcumulados(p, m); };
    if (persona == QLatin1String(" ")) {
      if (L(1, 4) >= Currency()) C(casilla::REMANENTE_ABATIMIENTO_DECLARANTE) = L(1, 4);
      if (L(2, 4) >= Currency()) C(casilla::REMANENTE_ABATIMIENTO_CONYUGE) = L(2, 4);
      C(casilla::REMANENTE_RENTAS_VITALICIAS_DECLARANTE) = L(1, 1);
      C(casilla::REMANENTE_RENTAS_VITALICIAS_CONYUGE) = L(2, 1);
    } else if (persona == QLatin1String("D")) {
      if (L(1, 5) >= Currency()) C(casilla::REMANENTE_ABATIMIENTO_DECLARANTE) = L(1, 5);
      C(casilla::REMANENTE_RENTAS_VITALICIAS_DECLARANTE) = L(1, 2);
    } else if (persona == QLatin1String("C")) {
      if (L(2, 5) >= Currency()) C(casilla::REMANENTE_ABATIMIENTO_CONYUGE) = L(2, 5);
      // The room left, as in the declarant's column (the limit less it would be the room used).
      C(casilla::REMANENTE_RENTAS_VITALICIAS_CONYUGE) = L(2, 2);
    }
  }

  // The bank account of the refunded spouse: the spouse row's when it has one, else the
  // taxpayer's second account. A piece is stored only when it is not empty.
  void Cuenta(int columna, bool soloContribuyente) {
    const auto poner = [&](int b, const QString& texto) {
      if (!texto.trimmed().isEmpty()) e_.Casillas(b, columna) = Numero(texto);
    };
    const auto iban = [&](const QString& texto) {
      const QString t = texto.trimmed();
      if (t.size() == 4) e_.Casillas(casilla::IBAN_DIGITOS, columna) = Numero(t.right(2));
    };
    if (!soloContribuyente && SituarConyuge(c_, codigo_) &&
        !c_.RsMiembrosUF.Field(QStringLiteral("BancoEntidad")).Texto().isEmpty()) {
      const auto& rs = c_.RsMiembrosUF;
      poner(casilla::BANCO_ENTIDAD, rs.Field(QStringLiteral("BancoEntidad")).Texto());
      poner(casilla::BANCO_OFICINA, rs.Field(QStringLiteral("BancoOficina")).Texto());
      poner(casilla::BANCO_DC, rs.Field(QStringLiteral("BancoDC")).Texto());
      poner(casilla::BANCO_CUENTA, rs.Field(QStringLiteral("BancoCuenta")).Texto());
      iban(rs.Field(QStringLiteral("BancoIBAN")).Texto());
      return;
    }
    const auto& rs = c_.RsContribuyentes;
    if (!TieneFilaActual(rs)) return;
    poner(casilla::BANCO_ENTIDAD, rs.Field(QStringLiteral("BancoEntidad2")).Texto());
    poner(casilla::BANCO_OFICINA, rs.Field(QStringLiteral("BancoOficina2")).Texto());
    poner(casilla::BANCO_DC, rs.Field(QStringLiteral("BancoDC2")).Texto());
    poner(casilla::BANCO_CUENTA, rs.Field(QStringLiteral("BancoCuenta2")).Texto());
    iban(rs.Field(QStringLiteral("BancoIBAN2")).Texto());
  }

  // Offsets one spouse's payment against the other's refund (column 0 the declarant's, column 1
  // the spouse's).
  void Compensacion() {
    if (tributacion_ != QLatin1String("I") || !C(casilla::MARCA_COMPLEMENTARIA).EsCero() || !e_.CompensaConyuges)
      return;
    if (e_.TiposColumna(1).isEmpty()) return;
    const Currency cero;
    // The side that pays P and the side that is refunded R, each in its own column.
    auto pagador = [&](int col, Currency P, Currency R) {
      auto X = [&](int b) -> Currency& { return e_.Casillas(b, col); };
      X(casilla::COMPENSACION_PAGO) = P;
      X(casilla::COMPENSACION_PAGO_DEVOLUCION) = R;
      if (R < P) {
        X(casilla::COMPENSACION_PAGO_COMPENSADO) = R;
        X(casilla::COMPENSACION_PAGO_RESTO) = P - R;
        X(casilla::RESINGDEV) = P - R;
      } else {
        X(casilla::COMPENSACION_PAGO_ENTERO) = P;
        X(casilla::RESINGDEV) = X(casilla::RESULTADO_COMPENSADO) = cero;
      }
      X(casilla::COMPENSACION_PAGO) = X(casilla::COMPENSACION_PAGO_COMPENSADO) + X(casilla::COMPENSACION_PAGO_ENTERO);
      X(casilla::COMPENSACION_PAGO_DEVOLUCION) = X(casilla::COMPENSACION_PAGO_RESTO);
    };
    auto devolucion = [&](int col, Currency P, Currency R, const std::function<void()>& cuenta) {
      auto X = [&](int b) -> Currency& { return e_.Casillas(b, col); };
      X(casilla::COMPENSACION_DEVOLUCION_PAGO) = P;
      X(casilla::COMPENSACION_DEVOLUCION) = R;
      if (P < R) {
        X(casilla::COMPENSACION_DEVOLUCION_COMPENSADA) = P;
        X(casilla::COMPENSACION_DEVOLUCION_RESTO) = P - R;
        X(casilla::RESINGDEV) = P - R;
      } else {
        X(casilla::COMPENSACION_DEVOLUCION_ENTERA) = R;
        X(casilla::RESINGDEV) = X(casilla::RESULTADO_COMPENSADO) = cero;
        cuenta();
      }
      X(casilla::COMPENSACION_DEVOLUCION_PAGO) =
          X(casilla::COMPENSACION_DEVOLUCION_ENTERA) + X(casilla::COMPENSACION_DEVOLUCION_COMPENSADA);
      X(casilla::COMPENSACION_DEVOLUCION) = X(casilla::COMPENSACION_DEVOLUCION_RESTO);
    };
    if (C(casilla::RES_RESULTADO) > cero && C1(casilla::RES_RESULTADO) < cero) {
      const Currency P = C(casilla::RES_RESULTADO), R = -C1(casilla::RES_RESULTADO);
      C(casilla::MARCA_COMPENSACION_CONYUGES) = C1(casilla::MARCA_COMPENSACION_CONYUGES) = 1;
      pagador(i_, P, R);
      devolucion(i_ + 1, P, R, [&] {
        if (e_.HayConyuge) Cuenta(i_ + 1, false);
      });
    } else if (C(casilla::RES_RESULTADO) < cero && C1(casilla::RES_RESULTADO) > cero) {
      const Currency P = C1(casilla::RES_RESULTADO), R = -C(casilla::RES_RESULTADO);
      C(casilla::MARCA_COMPENSACION_CONYUGES) = C1(casilla::MARCA_COMPENSACION_CONYUGES) = 1;
      devolucion(i_, P, R, [&] { Cuenta(i_, true); });
      pagador(i_ + 1, P, R);
    }
  }

  const MiembroDeclaracion* Miembro(const QString& persona) const {
    for (int m = 1; m < e_.MiembrosDeclaracion.Entradas(); ++m)
      if (e_.MiembrosDeclaracion(m).Codigo.trimmed() == persona.trimmed()) return &e_.MiembrosDeclaracion(m);
    return nullptr;
  }

  void Plazos(const QString& persona) {
    auto& pago = e_.DatosPago;
    const Currency cero;
    const bool conyuge = persona == QLatin1String("C");
    const bool declarante = persona == QLatin1String(" ") || persona == QLatin1String("D");
    const MiembroDeclaracion* miembro = conyuge || declarante ? nullptr : Miembro(persona);
    if (C(casilla::RESINGDEV) < cero) C(casilla::RESULTADO_COMPENSADO) = -C(casilla::RESINGDEV);
    const Currency v = C(casilla::MARCA_COMPLEMENTARIA) > cero ? C(casilla::RES_REGULARIZACION) : C(casilla::RESINGDEV);
    const auto partir = [&] {
      C(casilla::PRIMER_PLAZO) = RedondearImporte(v * e_.Ley().obligacion.primerPlazo);
      C(casilla::SEGUNDO_PLAZO) = v - C(casilla::PRIMER_PLAZO);
    };
    if (v > cero) {
      bool puesto785 = false;
      if (conyuge && pago.FraccionaConyuge != 0) {
        partir();
        if (pago.DomiciliaConyuge == 2) pago.FraccionaConyuge = 1;
        C(casilla::MARCA_FRACCIONA) = C(casilla::MARCA_FRACCIONA_CONYUGE) = pago.FraccionaConyuge;
        C(casilla::MARCA_DOMICILIA_CONYUGE) = pago.Domicilia2Conyuge;
        puesto785 = true;
      } else if (declarante && pago.FraccionaDeclarante != 0) {
        partir();
        if (pago.DomiciliaDeclarante == 2) pago.FraccionaDeclarante = 1;
        C(casilla::MARCA_FRACCIONA) = C(casilla::MARCA_FRACCIONA_CONYUGE) = pago.FraccionaDeclarante;
        C(casilla::MARCA_DOMICILIA_CONYUGE) = pago.Domicilia2Declarante;
        puesto785 = true;
      } else if (miembro) {
        if (miembro->Fracciona != 0) {
          partir();
          C(casilla::MARCA_FRACCIONA) = C(casilla::MARCA_FRACCIONA_CONYUGE) = miembro->Fracciona;
        }
        C(casilla::MARCA_DOMICILIA) = miembro->Domicilia;
        C(casilla::MARCA_DOMICILIA_CONYUGE) = miembro->Domicilia2;
        puesto785 = true;
      }
      if (puesto785 && C(casilla::MARCA_DOMICILIA_CONYUGE) == Currency(2)) C(casilla::SEGUNDO_PLAZO) = cero;
      C(casilla::SEGUNDO_PLAZO_COPIA) = C(casilla::SEGUNDO_PLAZO);
      if (conyuge) C(casilla::MARCA_DOMICILIA) = pago.DomiciliaConyuge;
      else if (declarante) C(casilla::MARCA_DOMICILIA) = pago.DomiciliaDeclarante;
    } else {
      C(casilla::MARCA_FRACCIONA) = conyuge ? pago.ModalidadConyuge : pago.ModalidadDeclarante;
      if (v.EsCero()) C(casilla::MARCA_FRACCIONA) = 7;
    }
    if (C(casilla::PAT_CUOTA_COMPLEMENTARIA_RESTO) > cero || C(casilla::PAT_CUOTA_RESULTANTE) > cero) {
      int tipo = conyuge ? pago.DomiciliaConyuge : declarante ? pago.DomiciliaDeclarante : miembro ? miembro->Domicilia : 0;
      C(casilla::TIPO_PAGO) = tipo == 1 ? 0 : tipo;
    }
    if (C(casilla::MARCA_FRACCIONA_CONYUGE) > cero) C(casilla::MARCA_FRACCIONA_CONYUGE) = 1;
    if (C(casilla::MARCA_COMPLEMENTARIA) > cero && C(casilla::RES_REGULARIZACION).EsCero())
      C(casilla::MARCA_FRACCIONA) = C(casilla::MARCA_FRACCIONA_CONYUGE) = C(casilla::MARCA_DOMICILIA) = cero;
  }

  bool ColumnaDe(int k, const QString& persona) const {
    return k >= 0 && k < EstadoCalculo::kColumnas && e_.PersonaColumna(k) == persona;
  }

  // The next column of a member's own return from k on; a deceased spouse's column, which
  // stays while HayConyuge is False, is no member's.
  int SiguienteMiembro(int k) const {
    while (k < EstadoCalculo::kColumnas && e_.PersonaColumna(k) == QLatin1String("C")) ++k;
    if (k >= EstadoCalculo::kColumnas || e_.PersonaColumna(k).trimmed().isEmpty()) return -1;
    return k;
  }

  void Fila(const QString& persona) {
    const QString codigoPersona = CodigoPersona(persona);
    if (codigoPersona == QLatin1String("B ") && !e_.HayConyuge) return;
    const auto& cas = e_.Casillas;
    FilaResultados f;
    auto& v = f.valores;
    v[kCantidad] = ImagenAlPaso(cas, i_);
    if (codigoPersona == QLatin1String("  ")) {
      if (ColumnaDe(i_ + 1, QStringLiteral("D"))) v[kCantidad2] = ImagenAlPaso(cas, i_ + 1);
      if (ColumnaDe(i_ + 2, QStringLiteral("C"))) v[kCantidad3] = ImagenAlPaso(cas, i_ + 2);
      const int k1 = SiguienteMiembro(e_.HayConyuge ? i_ + 3 : i_ + 2);
      if (k1 >= 0) {
        v[kNumHijo1] = QStringLiteral("H") + e_.PersonaColumna(k1).trimmed();
        if (!e_.NifColumna(k1).isEmpty()) v[kNifHijo1] = e_.NifColumna(k1);
        v[kCantidadH1] = ImagenAlPaso(cas, k1);
        const int k2 = SiguienteMiembro(k1 + 1);
        if (k2 >= 0) {
          v[kNumHijo2] = QStringLiteral("H") + e_.PersonaColumna(k2).trimmed();
          if (!e_.NifColumna(k2).isEmpty()) v[kNifHijo2] = e_.NifColumna(k2);
          v[kCantidadH2] = ImagenAlPaso(cas, k2);
        }
      }
    } else if (codigoPersona == QLatin1String("A ")) {
      if (ColumnaDe(i_ + 1, QStringLiteral("C"))) v[kCantidad2] = ImagenAlPaso(cas, i_ + 1);
    } else if (codigoPersona == QLatin1String("B ")) {
      if (ColumnaDe(i_ - 1, QStringLiteral("D"))) v[kCantidad2] = ImagenAlPaso(cas, i_ - 1);
    }
    f.Grabar(c_, codigo_, codigoPersona);
  }

  Calculo& c_;
  EstadoCalculo& e_;
  const QString& codigo_;
  const QString& tributacion_;
  QString& individual_;
  int i_ = 0;
};

}  // namespace

void QuitarResultadosNoEscritos(Calculo& c) {
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (!t || !t->resultados) return;
  QuitarHojasNoEscritas(c);
  const auto& r = *t->resultados;
  // Nothing to delete when the key's stored rows, read ahead with its sheets, are all of
  // persons the pass wrote (as NOT IN compares them).
  if (t->hojas)
    if (const std::optional<QStringList> guardadas = t->hojas->TomarPersonas(r.codigo)) {
      const auto escrita = [&](const QString& guardada) {
        return std::any_of(r.personas.begin(), r.personas.end(),
                           [&](const QString& persona) { return jet::CompararJet(guardada, persona) == 0; });
      };
      if (std::all_of(guardadas->begin(), guardadas->end(), escrita)) {
        t->resultados.reset();
        return;
      }
    }
  QString sql = QStringLiteral("DELETE * FROM [Resultados] WHERE ClaveRenta = ?");
  jet::Parametros p{r.codigo};
  if (!r.personas.isEmpty()) {
    QStringList marcas;
    for (const QString& persona : r.personas) {
      marcas << QStringLiteral("?");
      p.push_back(persona);
    }
    sql += QStringLiteral(" AND Persona NOT IN (") + marcas.join(u',') + u')';
  }
  c.BDTemporal.Execute(sql, p);
  t->resultados.reset();
}

void GrabarResultados(Calculo& c, const QString& codigo, const QString& tributacion, QString& individual,
                      int comunidad) {
  // The wealth quota takes the community of each column's boxes 409 and 655.
  (void)comunidad;
  Grabacion g(c, codigo, tributacion, individual);
  for (int i = 0; i < EstadoCalculo::kColumnas && !c.e.TiposColumna(i).isEmpty(); ++i) {
    if (!g.Columna(i)) {
      c.e.CalculoCorrecto = false;
      return;
    }
  }
}

}  // namespace vex
