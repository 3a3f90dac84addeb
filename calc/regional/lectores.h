#pragma once
// The loading of the community's table: the router that hands each row to the community's
// loader once for every column in which the row counts, and the four loaders.
#include <QString>

namespace vex {

struct Calculo;
struct EstadoCalculo;
class FilaDatos;

// The reader of the community table (EstadoCalculo::ComunidadDeclarante gives the community).
void RepartirDeduccionesAutonomicas(Calculo& c, const FilaDatos& fila, const QString& codigo,
                                    const QString& tributacion, int& marca);

// Communities 1, 4, 5, 6, 7, 12, 13 and 16.
void LeerDeduccionesAutonomicasResto(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte,
                                     int comunidad, const QString& tributacion);
// Communities 8, 9, 10, 11 and 17; parte may be lowered for the rest of the row.
void LeerDeduccionesAutonomicas(EstadoCalculo& e, int columna, const FilaDatos& fila, double& parte, int comunidad,
                                const QString& tributacion);
void LeerDeduccionesAragon(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte, int comunidad);
void LeerDeduccionesAsturias(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte, int comunidad,
                             const QString& tributacion);

}  // namespace vex
