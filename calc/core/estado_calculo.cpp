#include "calc/core/estado_calculo.h"

#include "editions/edicion.h"
#include "platform/base/error.h"

namespace vex {

namespace {
constexpr int kEntradasLista = 31;  // entries 0..30
constexpr int kModosPrueba = 4;
constexpr int kEntidades = 51;
constexpr int kColumnasEntidades = 9;
constexpr int kPersonas = 5;
}  // namespace

EstadoCalculo::EstadoCalculo() : EstadoCalculo(EdicionActual()) {}

EstadoCalculo::EstadoCalculo(const Edicion& edicion)
    : Ejercicio(edicion.ejercicio),
      NumCasillasEdicion(edicion.numCasillas),
      Escalas(EscalasDeEjercicio(edicion.ejercicio)),
      LeyEjercicio(LeyDeEjercicio(edicion.ejercicio)),
      EntidadesAtribucion(kEntidades, kColumnasEntidades),
      IngresosPrueba(kModosPrueba, kPerceptores, kColumnas),
      GastosPrueba(kModosPrueba, kPerceptores, kColumnas),
      ResultadoPrueba(kModosPrueba, kPerceptores, kColumnas),
      ReduccionActividadPerceptor(kPerceptores, kColumnas),
      CasillasPreliminares(kColumnas),
      ImportesIndividuales(3),
      Casilla2805Persona(4),
      ImportesPersona(kPersonas),
      LimitesAcumulados(3, 6),
      EscalaEstatal(kFilasEscalaRenta + 2),
      EscalaAutonomica(kFilasEscalaRenta + 2),
      EscalaPatrimonio(kFilasEscalaPatrimonio + 1) {
  if (LeyEjercicio) MinimoExentoPatrimonio = LeyEjercicio->patrimonio.minimoExento;
  InicializarMatrices(*this);
}

const Ley& EstadoCalculo::SinLey() const {
  throw Error(err::LlamadaNoValida, QStringLiteral("No hay parámetros de la ley del ejercicio %1.").arg(Ejercicio));
}

void InicializarMatrices(EstadoCalculo& e) {
  constexpr int C = EstadoCalculo::kColumnas, P = EstadoCalculo::kPerceptores;
  e.PatrimonioAlgunMiembro = false;
  e.PatrimonioColumnaDeclarante = false;
  e.PatrimonioColumnaConyuge = false;
  e.MiembrosDeclaracion = Matriz<MiembroDeclaracion>(kEntradasLista);
  e.PartidasColumna = Matriz<PartidaColumna, 2>(kEntradasLista, C);
  e.ListaPartidas = Matriz<Partida, 2>(kEntradasLista, C);
  e.CodigosImporte = Matriz<CodigoImporte, 2>(kEntradasLista, C);
  for (auto& lista : e.PendientesEjercicio) lista = Matriz<RegistroPendiente, 2>(6, C);
  e.FilasInversion = Matriz<FilaInversion, 2>(81, C);
  e.Casillas.Recrear(e.NumCasillasEdicion, C);
  e.Perceptores = Matriz<QString, 2>(P, C);
  e.TiposColumna = Matriz<QString>(10);
  e.PersonaColumna = Matriz<QString>(C);
  e.NifColumna = Matriz<QString>(C);
  e.DiscapacidadPerceptor = Matriz<int, 2>(P, C);
  e.TrabajoPerceptor = Matriz<TrabajoDePerceptor, 2>(P, C);
  e.AportacionesPerceptor = Matriz<AportacionesDePerceptor, 2>(P, C);
  e.ActividadesPerceptor = Matriz<ActividadesDePerceptor, 2>(P, C);
  e.FilasDeduccion = Matriz<FilaDeduccion, 2>(91, C);
}

}  // namespace vex
