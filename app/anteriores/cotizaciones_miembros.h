#pragma once
// The contributions button of the fiscal-year 2020 family-member form ("Cotizaciones" and the
// picture beside it): the member saved, the contributions form of both persons when the family
// has a spouse or a child.
namespace vex {

class MiembrosUF;
class PuertoCotizaciones;

// cotizaciones: where the contributions form of both persons comes from.
void CotizacionesMiembros(MiembrosUF& formulario, PuertoCotizaciones& cotizaciones);

}  // namespace vex
