#pragma once
// The detail blocks that the income calculators hand to auxiliary sheets. A block that does not
// fit in the column's own boxes is laid out in the work column 7 and stored by the reader as a
// sheet of its kind; each kind is described once here.
#include "editions/casillas.h"

namespace vex {

struct EstadoCalculo;

struct BloqueDetalle {
  int clase;     // sheet kind: boxes 1200 and 1201 of the declaration column
  int contador;  // box of the declaration column that numbers the kind's sheets
  int maximo;    // the highest running number a sheet row can carry (a byte column)
  int desde, hasta;  // the boxes of the work column that form the sheet
  // Held at its cap: past the maximum the counter stays there and every further sheet carries
  // the maximum's number, instead of failing the row.
  bool topeRetenido = false;
  // Raises no counter: the sheet carries the kind's number as it stands.
  bool sinContador = false;
};

// A further attribution entity of the column; a real-estate entity row that fills a property
// slot stores up to kFinEntidadInmueble.
inline constexpr BloqueDetalle kBloqueEntidad{17, casilla::HOJAS_ATRIBUCION, 255, casilla::ATRIB_CRITERIO_CAJA,
                                              casilla::ATRIB_PERCEPTOR};
inline constexpr int kFinEntidadInmueble = casilla::FIN_ENTIDAD_INMUEBLE;
// A further grouping or temporary-union block of the special income attributions.
inline constexpr BloqueDetalle kBloqueAgrupacion{18, casilla::HOJAS_AGRUPACIONES, 255, casilla::AGRUPACION_PERCEPTOR,
                                                 casilla::AGRUPACION_ENTRADA_6};

// A further property of the column's annex: its expense providers, its own boxes and its
// carry-forward row. The counter stops at 90, so from the 92nd property on every sheet is 91.
inline constexpr BloqueDetalle kBloqueInmueble{
    13, casilla::HOJAS_INMUEBLES, 90, casilla::INM_ANEXO_GASTOS_FILA, casilla::CONTADOR_ARRENDATARIO_COVID, true};
// The annex of a property held through an attribution entity: a kind-17 sheet that holds box
// 2330 and no box 762, which tells it from the entity sheets; it raises no entity counter.
inline constexpr BloqueDetalle kBloqueInmuebleEntidad{
    17, casilla::HOJAS_ATRIBUCION, 255, casilla::INM_FILA, casilla::INM_ACC3_IMPORTE_8, false, true};
// A further economic activity of the column: direct estimation, modules, agriculture.
inline constexpr BloqueDetalle kBloqueDirecta{14, casilla::HOJAS_ACTIVIDADES_DIRECTAS, 255, casilla::ACT_TITULAR,
                                              casilla::ACT_DIR_HOJA_FIN};
inline constexpr BloqueDetalle kBloqueModulos{15, casilla::HOJAS_MODULOS, 255, casilla::ACT_OBJ_TITULAR,
                                              casilla::ACT_OBJ_CONTADOR};
inline constexpr BloqueDetalle kBloqueAgraria{16, casilla::HOJAS_AGRARIAS, 255, casilla::AG_INGRESOS,
                                              casilla::ACT_AGR_FIN};

// Capital gains: the detail line of each class of transmission, the deferral of class "F" and
// the aid line. The lines of listed shares, subscription rights and virtual currency keep
// numbering their sheets with the cap once it is reached; the others have only the byte's limit.
inline constexpr BloqueDetalle kBloqueFondos{24, casilla::HOJAS_CLASE_24, 255, casilla::GP_MARCA_LIMITE,
                                             casilla::GP_FONDOS_L24};
inline constexpr BloqueDetalle kBloqueAcciones{
    25, casilla::HOJAS_CLASE_25, 199, casilla::GP_ACCIONES_L27, casilla::GP_ACCIONES_L26, true};
inline constexpr BloqueDetalle kBloqueDerechos{
    26, casilla::HOJAS_CLASE_26, 60, casilla::GP_DERECHOS_L23, casilla::GPD_PERDIDA, true};
inline constexpr BloqueDetalle kBloqueMonedas{
    27, casilla::HOJAS_CLASE_27, 199, casilla::GP_CRIPTO_LINEA, casilla::GP_CRIPTO_HOJA_FIN, true};
inline constexpr BloqueDetalle kBloqueInmuebles{28, casilla::HOJAS_CLASE_28, 255, casilla::GP_ELEMENTO_AFECTO,
                                                casilla::GPI_HOJA_FIN};
inline constexpr BloqueDetalle kBloqueOtrosElementos{29, casilla::HOJAS_CLASE_29, 255, casilla::GP_MARCA_LIMITE_AGOTADO,
                                                     casilla::GPO_HOJA_FIN};
inline constexpr BloqueDetalle kBloqueDiferimiento{30, casilla::HOJAS_CLASE_30, 255, casilla::GP_DIFERIMIENTO_PERSONA,
                                                   casilla::GP_DIFERIMIENTO_IMPORTE};
inline constexpr BloqueDetalle kBloqueResidencia{31, casilla::HOJAS_CLASE_31, 255, casilla::GP_RESIDENCIA_L1,
                                                 casilla::GP_RESIDENCIA_L10};
inline constexpr BloqueDetalle kBloqueAyuda{188, casilla::HOJA_AYUDAS_CONTADOR, 255, casilla::GP_AYUDA_LINEA_PERSONA,
                                            casilla::GP_AYUDA_HOJA_FIN};

inline constexpr BloqueDetalle kBloquesDetalle[] = {
    kBloqueEntidad,      kBloqueAgrupacion, kBloqueInmueble,       kBloqueInmuebleEntidad,
    kBloqueFondos,       kBloqueAcciones,   kBloqueDerechos,       kBloqueMonedas,
    kBloqueInmuebles,    kBloqueOtrosElementos, kBloqueDiferimiento, kBloqueResidencia,
    kBloqueAyuda,        kBloqueDirecta,    kBloqueModulos,        kBloqueAgraria,
};

// Asks for a sheet of the block in the declaration column: raises the kind's counter, sets the
// kind and puts the range (to `hasta` when given) into boxes 1 and 2 of the work column. Error 6
// when the counter would pass the block's maximum, before anything changes, unless the block
// holds its counter at the cap.
void PedirHoja(EstadoCalculo& e, int columna, const BloqueDetalle& bloque, int hasta = 0);

}  // namespace vex
