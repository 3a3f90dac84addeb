#include "calc/regional/carga.h"

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/base/textos.h"

namespace vex {

Currency& CargaFila::C(int casilla) { return e.Casillas(casilla, columna); }

Currency CargaFila::Importe(const QString& campo) const { return ImporteCampo(fila, campo); }

QString CargaFila::Texto(const QString& campo) const { return TextoCampo(fila, campo); }

Currency CargaFila::Parte(Currency importe) const { return RedondearImporte(importe * parte); }

QString CargaFila::Persona() const { return e.PersonaColumna(columna).trimmed(); }

bool CargaFila::Conjunta() const { return e.TiposColumna(columna) == u'C'; }

Titulares CargaFila::TitularesFila() const {
  if (!e.HayConyuge) return Titulares::Declarante;
  QString par = Texto(QStringLiteral("Perceptor1")).left(1) + Texto(QStringLiteral("Perceptor2")).left(1);
  QuitarCaracter(par, u'.');
  if (par == u'D') return Titulares::Declarante;
  if (par == u'C') return Titulares::Conyuge;
  return Titulares::Ambos;
}

QString CargaFila::Duenos() const {
  QString d;
  for (const char* campo : {"Perceptor1", "Perceptor2"}) {
    const QString t = Texto(QLatin1String(campo)).trimmed();
    d += t.isEmpty() ? QStringLiteral(".") : t.left(1);
  }
  return d;
}

int CargaFila::EdadConyugePrueba() const {
  if (!e.HayConyuge) return 0;
  if (e.EdadConyuge == 0 && (comunidad == 10 || comunidad == 17)) return 88;
  return e.EdadConyuge;
}

double CargaFila::ProporcionJovenes(int limite) const {
  const bool mayores = variante_.comunidadMayores != 0 && comunidad == variante_.comunidadMayores;
  const auto otros = [&](int edad, int discapacidad) { return mayores && (edad > 65 || discapacidad >= 33); };
  const bool declarante = e.EdadDeclarante < limite || otros(e.EdadDeclarante, e.DiscapacidadDeclarante);
  const QString p = Persona();
  if (p.isEmpty()) {
    // A spouse who died in the year is outside the joint column: neither his age nor his disability counts.
    const bool conyuge =
        e.HayConyuge && ((e.EdadConyuge > 0 && e.EdadConyuge < limite) || otros(e.EdadConyuge, e.DiscapacidadConyuge));
    return (declarante ? 0.5 : 0) + (conyuge ? 0.5 : 0);
  }
  if (p == u'D') return declarante ? 1 : 0;
  if (p == u'C')
    return e.EdadConyuge < limite || otros(e.EdadConyuge, e.DiscapacidadConyuge) ? 1 : 0;
  return 0;
}

Joven CargaFila::PruebaJoven(int edadMaxima) const {
  const bool declarante = e.EdadDeclarante <= edadMaxima;
  if (!e.HayConyuge) return declarante ? Joven::Todo : Joven::Nada;
  const bool conyuge = e.EdadConyuge <= edadMaxima;
  const QString p = Persona();
  if (p.isEmpty()) return declarante && conyuge ? Joven::Todo : declarante || conyuge ? Joven::Mitad : Joven::Nada;
  if (p == u'D') return declarante ? Joven::Todo : Joven::Nada;
  if (p == u'C') return conyuge ? Joven::Todo : Joven::Nada;
  return Joven::Nada;
}

void CargaFila::Arrendamiento(Currency importe, bool deduccion) {
  const Currency contador = Importe(QStringLiteral("Contador"));
  const bool extranjero = !Texto(QStringLiteral("NifPaisResidencia")).trimmed().isEmpty();
  if (C(variante_.casillaPrimerAlquiler).EsCero()) {
    if (deduccion) C(casilla::CONTADOR_ARRENDADOR_1) = contador;
    C(casilla::CONTADOR_ARRENDADOR_1_B) = contador;
    if (deduccion) C(casilla::ALQUILER_ARRENDADOR_1) += importe;
    C(casilla::ALQUILER_ARRENDADOR_1_B) += importe;
    if (extranjero) {
      if (deduccion) C(casilla::MARCA_ARRENDADOR_1_EXTRANJERO) = 1;
      C(casilla::MARCA_ARRENDADOR_2_EXTRANJERO) = 1;
    }
  } else {
    if (deduccion) C(casilla::CONTADOR_ARRENDADOR_2) = contador;
    C(casilla::CONTADOR_ARRENDADOR_2_B) = contador;
    if (deduccion) C(casilla::ALQUILER_OTROS_ARRENDADORES) += importe;
    C(casilla::ALQUILER_OTROS_ARRENDADORES_B) += importe;
    if (extranjero) {
      if (deduccion) C(casilla::MARCA_ARRENDADOR_EXTRANJERO) = 1;
      C(casilla::MARCA_ARRENDADOR_EXTRANJERO_2) = 1;
    }
  }
  if (deduccion) C(casilla::ALQUILER_TOTAL) += importe;
}

void CargaFila::AnotarArrendamiento(Currency importe) { Arrendamiento(importe, true); }

void CargaFila::AnotarArrendamientoAnexo(Currency importe) { Arrendamiento(importe, false); }

void CargaFila::AnotarAlquilerMarcado(int casillaDeduccion, Currency importe) {
  C(casillaDeduccion) += importe;
  C(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT).EsCero() ? casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT
                                                         : casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS) = 1;
  AnotarArrendamiento(importe);
}

void CargaFila::AnotarEntidad(int casillaDeduccion, const GrupoEntidad& grupo, Currency valor) {
  if (variante_.entidadEnDeduccion && casillaDeduccion > 0) C(casillaDeduccion) += valor;
  C(grupo.total) += valor;
  const Currency contador = Importe(QStringLiteral("Contador"));
  if (C(grupo.contador1).EsCero()) {
    C(grupo.importe1) += valor;
    C(grupo.contador1) = contador;
  } else {
    C(grupo.importe2) += valor;
    C(grupo.contador2) = contador;
  }
}

void CargaFila::AnotarDacionEnPago(Currency importe) {
  C(casilla::CONTADOR_DACION_PAGO) = Importe(QStringLiteral("Contador"));
  if (!Texto(QStringLiteral("NifPaisResidencia")).trimmed().isEmpty()) C(casilla::MARCA_DACION_PAGO_EXTRANJERO) = 1;
  C(casilla::ALQUILER_DACION_PAGO) += importe;
}

bool CargaFila::SumarAPersonas(int importe, Currency valor) {
  if (!Persona().isEmpty() || !e.HayConyuge) return false;
  switch (TitularesFila()) {
    case Titulares::Declarante: e.ImportesPersona(1).Importe(importe) += valor; break;
    case Titulares::Conyuge: e.ImportesPersona(2).Importe(importe) += valor; break;
    case Titulares::Ambos: {
      const Currency mitad = Currency::DesdeDiezmilesimas(valor.Diezmilesimas() / 2);
      e.ImportesPersona(1).Importe(importe) += mitad;
      e.ImportesPersona(2).Importe(importe) += valor - mitad;
      break;
    }
  }
  return true;
}

const TramoOrden& TramoDeOrden(const EscalaOrden& escala, int orden) {
  const TramoOrden* t = &escala.front();
  for (const TramoOrden& s : escala)
    if (s.desde <= orden) t = &s;
  return *t;
}

std::vector<int> ImportesPersonaDelPase(const ReglasCarga& reglas) {
  std::vector<int> r;
  for (const ReglaCarga& g : reglas) {
    if (g.tipo == ReglaCarga::Tipo::SumaPersonas) r.push_back(g.importePersona);
    r.insert(r.end(), g.importesPersona.begin(), g.importesPersona.end());
    for (const auto* lista : {&g.declarante, &g.conyuge, &g.ambos})
      for (int i : ImportesPersonaDelPase(*lista)) r.push_back(i);
  }
  return r;
}

namespace regla {

namespace {
ReglaCarga Nueva(ReglaCarga::Tipo tipo, const QString& campo, int casilla) {
  ReglaCarga r;
  r.tipo = tipo;
  r.campo = campo;
  r.casilla = casilla;
  return r;
}
}  // namespace

ReglaCarga SumarParte(const QString& campo, int casilla, double factor) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::SumarParte, campo, casilla);
  r.factor = factor;
  return r;
}
ReglaCarga SumarEntero(const QString& campo, int casilla) { return Nueva(ReglaCarga::Tipo::SumarEntero, campo, casilla); }
ReglaCarga MarcaParte(const QString& campo, int casilla) { return Nueva(ReglaCarga::Tipo::MarcaParte, campo, casilla); }
ReglaCarga FijarValor(const QString& campo, int casilla) { return Nueva(ReglaCarga::Tipo::FijarValor, campo, casilla); }
ReglaCarga Contador(const QString& campo, int casilla) { return Nueva(ReglaCarga::Tipo::Contador, campo, casilla); }
ReglaCarga SumarExacta(const QString& campo, int casilla) { return Nueva(ReglaCarga::Tipo::SumarExacta, campo, casilla); }
ReglaCarga HijosOrden(const QString& campoHijos, const QString& campoOrden, EscalaOrden escala, int casilla,
                      int casillaMarca) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::HijosOrden, campoHijos, casilla);
  r.campoOrden = campoOrden;
  r.escala = std::move(escala);
  r.casillaMarca = casillaMarca;
  return r;
}
ReglaCarga SumaPersonas(const QString& campo, int importePersona) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::SumaPersonas, campo, 0);
  r.importePersona = importePersona;
  return r;
}
ReglaCarga FijarParte(const QString& campo, int casilla) { return Nueva(ReglaCarga::Tipo::FijarParte, campo, casilla); }
ReglaCarga Fijar(const QString& campo, int casilla, Currency valor) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::Fijar, campo, casilla);
  r.valor = valor;
  return r;
}
ReglaCarga MarcaSi(const QString& campo, const QString& texto, int casilla, Currency valor) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::MarcaSi, campo, casilla);
  r.texto = texto;
  r.valor = valor;
  return r;
}
ReglaCarga Alquiler(const QString& campo, int casillaDeduccion, int limite, const QString& campoAmpliado,
                    int limiteAmpliado, int casillaAmpliado) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::Alquiler, campo, casillaDeduccion);
  r.limite = limite;
  r.campoAmpliado = campoAmpliado;
  r.limiteAmpliado = limiteAmpliado;
  r.casillaAmpliado = casillaAmpliado;
  return r;
}
ReglaCarga Entidad(const QString& campo, int casillaDeduccion, const GrupoEntidad& grupo) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::Entidad, campo, casillaDeduccion);
  r.grupo = &grupo;
  return r;
}
ReglaCarga JovenTitular(const QString& campo, int limite, int casilla, Currency valor) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::JovenTitular, campo, casilla);
  r.limite = limite;
  r.valor = valor;
  return r;
}
ReglaCarga PorTitulares(std::vector<ReglaCarga> declarante, std::vector<ReglaCarga> conyuge,
                        std::vector<ReglaCarga> ambos) {
  ReglaCarga r;
  r.tipo = ReglaCarga::Tipo::PorTitulares;
  r.declarante = std::move(declarante);
  r.conyuge = std::move(conyuge);
  r.ambos = std::move(ambos);
  return r;
}
ReglaCarga FinSi(const QString& campo, const QString& texto) {
  ReglaCarga r = Nueva(ReglaCarga::Tipo::Fin, campo, 0);
  r.texto = texto;
  return r;
}
ReglaCarga Propia(std::function<void(CargaFila&)> accion) {
  ReglaCarga r;
  r.propia = std::move(accion);
  return r;
}
ReglaCarga PropiaPersonas(std::function<void(CargaFila&)> accion, std::vector<int> importes) {
  ReglaCarga r = Propia(std::move(accion));
  r.importesPersona = std::move(importes);
  return r;
}

}  // namespace regla

namespace {

// A row of a joint column owned by one spouse asks for that spouse's age; any other row for the
// column's persons.
bool TitularJoven(CargaFila& k, int limite) {
  const QString p1 = k.Texto(QStringLiteral("Perceptor1")).trimmed();
  if (!k.Conjunta() || p1.isEmpty()) return k.ProporcionJovenes(limite) > 0;
  const bool declarante = k.e.EdadDeclarante < limite;
  const bool conyuge = k.e.EdadConyuge > 0 && k.e.EdadConyuge < limite;
  switch (p1.at(0).unicode()) {
    case u'D': return declarante;
    case u'C': return conyuge;
    case u'.': return declarante || conyuge;
    default: return false;
  }
}

void Aplicar(CargaFila& k, const ReglaCarga& r) {
  using T = ReglaCarga::Tipo;
  switch (r.tipo) {
    case T::Propia:
      r.propia(k);
      return;
    case T::MarcaSi:
      if (k.Es(r.campo, r.texto)) k.C(r.casilla) = r.valor;
      return;
    case T::Fin:
      if (k.Es(r.campo, r.texto)) k.terminada = true;
      return;
    case T::JovenTitular:
      if (k.Es(r.campo, QStringLiteral("Sí")) && TitularJoven(k, r.limite)) k.C(r.casilla) += r.valor;
      return;
    case T::PorTitulares: {
      const Titulares t = k.TitularesFila();
      for (const ReglaCarga& n : t == Titulares::Declarante ? r.declarante : t == Titulares::Conyuge ? r.conyuge : r.ambos) {
        Aplicar(k, n);
        if (k.terminada) return;
      }
      return;
    }
    default:
      break;
  }
  const Currency v = k.Importe(r.campo);
  if (!(v > Currency())) return;
  switch (r.tipo) {
    case T::SumarParte: k.C(r.casilla) += RedondearImporte(v * r.factor * k.parte); break;
    case T::SumarEntero: k.C(r.casilla) += v; break;
    case T::SumarExacta: k.C(r.casilla) += Currency::DesdeDouble(v * k.parte); break;
    case T::SumaPersonas: k.SumarAPersonas(r.importePersona, k.Parte(v)); break;
    case T::HijosOrden: {
      const Currency parte = Currency::DesdeDouble(k.parte);
      Currency total;
      int orden = int(k.Importe(r.campoOrden).Diezmilesimas() / Currency::kEscala);
      for (std::int64_t n = v.Diezmilesimas() / Currency::kEscala; n > 0; --n, ++orden) {
        const TramoOrden& t = TramoDeOrden(r.escala, orden);
        total += t.importe;
        if (t.contador > 0) k.C(t.contador) += parte;
      }
      k.C(r.casilla) += k.Parte(total);
      if (r.casillaMarca > 0) k.C(r.casillaMarca) = parte;
      break;
    }
    case T::FijarParte: k.C(r.casilla) = k.Parte(v); break;
    case T::Fijar: k.C(r.casilla) = r.valor; break;
    case T::MarcaParte: k.C(r.casilla) = Currency::DesdeDouble(k.parte); break;
    case T::FijarValor: k.C(r.casilla) = v; break;
    case T::Contador: k.C(r.casilla) = k.Importe(QStringLiteral("Contador")); break;
    case T::Entidad: k.AnotarEntidad(r.casilla, *r.grupo, k.Parte(v)); break;
    case T::Alquiler: {
      const Currency renta = k.Parte(v);
      int limite = r.limite;
      if (!r.campoAmpliado.isEmpty() && k.Es(r.campoAmpliado, QStringLiteral("Sí"))) {
        limite = r.limiteAmpliado;
        k.C(r.casillaAmpliado) = 1;
      }
      if (k.ProporcionJovenes(limite) > 0) {
        k.C(r.casilla) += renta;
        k.AnotarArrendamiento(renta);
      } else {
        if (r.casillaAmpliado > 0) k.C(r.casillaAmpliado) = Currency();
        k.AnotarArrendamientoAnexo(renta);
      }
      break;
    }
    default: break;
  }
}

}  // namespace

void CargarReglas(CargaFila& carga, const ReglasCarga& reglas, const AvisoCarga& aviso) {
  for (const ReglaCarga& r : reglas) {
    if (aviso.callado) {
      try {
        Aplicar(carga, r);
      } catch (const std::exception&) {
        return;
      }
    } else if (EjecutarReintentando({}, aviso.rutina, [&] { Aplicar(carga, r); })) {
      return;
    }
    if (carga.terminada) return;
  }
}

}  // namespace vex
