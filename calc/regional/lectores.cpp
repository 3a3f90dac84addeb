#include "calc/regional/lectores.h"

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/reparto.h"
#include "calc/regional/carga.h"
#include "calc/regional/madrid.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Deducciones autonómicas");

// The rules of a community's block in each loader; null while the community has none.
const ReglasCarga* ReglasResto(int comunidad) {
  switch (comunidad) {
    case 12: return &CargaMadrid();
    default: return nullptr;  // 1, 4, 5, 6, 7, 13 and 16 come with their blocks
  }
}

const ReglasCarga* ReglasAutonomicas(int comunidad) {
  switch (comunidad) {
    default: return nullptr;  // 8, 9, 10, 11 and 17 come with their blocks
  }
}

const ReglasCarga* ReglasAragon() { return nullptr; }
const ReglasCarga* ReglasAsturias() { return nullptr; }

void Cargar(EstadoCalculo& e, int columna, const FilaDatos& fila, double& parte, int comunidad,
            const QString& tributacion, const VarianteCarga& variante, const ReglasCarga* reglas,
            const AvisoCarga& aviso) {
  if (!reglas) return;
  CargaFila carga(e, columna, fila, parte, comunidad, tributacion, variante);
  CargarReglas(carga, *reglas, aviso);
  parte = carga.parte;
}

}  // namespace

void RepartirDeduccionesAutonomicas(Calculo& c, const FilaDatos& fila, const QString&, const QString& tributacion,
                                    int&) {
  EstadoCalculo& e = c.e;
  const QString p1 = TextoCampo(fila, QStringLiteral("Perceptor1")).left(1);
  const QString p2 = TextoCampo(fila, QStringLiteral("Perceptor2")).left(1);
  const int comunidad = e.ComunidadDeclarante;
  for (int col = 0; col < e.TiposColumna.Entradas() && !e.TiposColumna(col).isEmpty(); ++col) {
    double parte = ProporcionPerceptor(e, p1, p2, col);
    if (!(parte > 0)) continue;
    switch (comunidad) {
      case 2: LeerDeduccionesAragon(e, col, fila, parte, comunidad); break;
      case 3: LeerDeduccionesAsturias(e, col, fila, parte, comunidad, tributacion); break;
      case 8: case 9: case 10: case 11: case 17:
        LeerDeduccionesAutonomicas(e, col, fila, parte, comunidad, tributacion);
        break;
      default: LeerDeduccionesAutonomicasResto(e, col, fila, parte, comunidad, tributacion); break;
    }
  }
}

void LeerDeduccionesAutonomicasResto(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte,
                                     int comunidad, const QString& tributacion) {
  Cargar(e, columna, fila, parte, comunidad, tributacion, kCargaResto, ReglasResto(comunidad), {kRutina});
}

void LeerDeduccionesAutonomicas(EstadoCalculo& e, int columna, const FilaDatos& fila, double& parte, int comunidad,
                                const QString& tributacion) {
  Cargar(e, columna, fila, parte, comunidad, tributacion, kCargaAutonomicas, ReglasAutonomicas(comunidad), {kRutina});
}

void LeerDeduccionesAragon(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte, int comunidad) {
  if (comunidad != 2) return;
  Cargar(e, columna, fila, parte, comunidad, QStringLiteral(" "), kCargaResto, ReglasAragon(),
         {QStringLiteral("Deducciones autonómicas Numero 3")});
}

void LeerDeduccionesAsturias(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte, int comunidad,
                             const QString& tributacion) {
  if (comunidad != 3) return;
  Cargar(e, columna, fila, parte, comunidad, tributacion, kCargaResto, ReglasAsturias(), {kRutina, true});
}

}  // namespace vex
