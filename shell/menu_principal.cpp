#include "shell/menu_principal.h"

#include <QDir>

#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex {

namespace {

using enum OpMenu;
using enum GrupoMenu;
using enum AccionMenu;

constexpr OpcionMenu kOpciones[] = {
    {EntradaDatos, "Entrada de datos", DatosGenerales, false, Pasos},
    {TomaDatos, "Toma previa de datos", DatosGenerales, false, Programa},
    {GestionCodigos, "Gestión de códigos", DatosGenerales, false, Pasos},
    {Modelos100y714, "Modelo 100 / 714", DatosGenerales, false, Pasos},
    {Modelo102, "Modelo 102", DatosGenerales, true, Programa},
    {Modelo108, "Modelo 108", DatosGenerales, true, Programa},
    {RevisionRentas, "Revisión rentas presentadas", DatosGenerales, false, Programa},
    {NumeroReferencia, "Solicitar número de referencia", AccesosAEAT, true, Programa},
    {DatosFiscalesNuevos, "Importación datos fiscales (nuevos declarantes)", AccesosAEAT, false, Programa},
    {EstadoDeclaracion, "Estado de la declaración", AccesosAEAT, true, Programa},
    {ModelosEnviados, "Modelos enviados (presentación directa)", AccesosAEAT, false, Programa},
    {FichaContribuyente, "Ficha del contribuyente", Listados, true, Programa},
    {ListadoContribuyentes, "Contribuyentes", Listados, true, Programa},
    {ResumenDatos, "Resumen de datos", Listados, true, Programa},
    {ResultadoDeclaraciones, "Resultado de declaraciones", Listados, true, Programa},
    {ImportesPendientes, "Importes pendientes de compensar", Listados, true, Programa},
    {Maternidad, "Devolución prestaciones maternidad", Listados, true, Programa},
    {CambiarColor, "Cambiar el color", Utilidades, false, Ventana},
    {TelefonosEmail, "Teléfonos y email", Utilidades, true, Programa},
    {EdicionCartas, "Edición de cartas", Utilidades, true, Ventana},
    {EtiquetasPostales, "Etiquetas postales", Utilidades, true, Ventana},
    {ManualAgencia, "Manual de la A.E.A.T.", Utilidades, false, Programa},
    {UtilidadesBD, "Utilidades para base de datos", Utilidades, false, Pasos},
    {ActualizarManual, "Actualizar versión", Utilidades, false, Edicion},
    {ManualAyuda, "Manual de ayuda", Utilidades, false, Ventana},
    {AcercaDe, "Acerca de Renta", Utilidades, false, Programa},
    {CambiarDirectorio, "Cambiar directorio de datos", Utilidades, false, Pasos},
    {TraspasoDatos, "Traspaso de datos", Utilidades, false, Pasos},
    {EjerciciosAnteriores, "Ejercicios anteriores", Utilidades, false, Ventana},
    {ActualizarVersion, "Actualizar versión", Utilidades, false, Ventana},
    {ImportacionExterna, "Importación aplicaciones externas", Utilidades, false, Edicion},
    {Aplicacion100, "", AccederA, false, Ventana},
    {Aplicacion101, "", AccederA, false, Ventana},
    {Aplicacion102, "", AccederA, false, Ventana},
    {Aplicacion103, "", AccederA, false, Ventana},
    {WebSoporte, "", AccederA, false, Ventana},
    {CorreoSoporte, "", AccederA, false, Ventana},
};

constexpr ItemMenu<ItemCodigos> kItemsCodigos[] = {
    {ItemCodigos::Duplicar, "Duplicar", true},
    {ItemCodigos::Cambiar, "Cambiar", true},
    {ItemCodigos::Importar, "Importar", false},
    {ItemCodigos::Exportar, "Exportar", false},
};

constexpr ItemMenu<ItemUtilidadesBD> kItemsUtilidadesBD[] = {
    {ItemUtilidadesBD::BuscarValor, "Buscar un Valor", true},
    {ItemUtilidadesBD::CopiaSeguridad, "Copia de Seguridad", false},
    {ItemUtilidadesBD::RestaurarCopia, "Restaurar Copia Seguridad", false},
    {ItemUtilidadesBD::Analizar, "Analizar la Base de Datos", false},
};

}  // namespace

std::span<const OpcionMenu> OpcionesMenu() { return kOpciones; }

const OpcionMenu* BuscarOpcion(OpMenu opcion) {
  for (const OpcionMenu& o : kOpciones)
    if (o.opcion == opcion) return &o;
  return nullptr;
}

std::span<const ItemMenu<ItemCodigos>> ItemsCodigos() { return kItemsCodigos; }
std::span<const ItemMenu<ItemUtilidadesBD>> ItemsUtilidadesBD() { return kItemsUtilidadesBD; }

QString AjusteAplicaciones(const QString& clave) {
  return LeerIni(FicheroIniGeneral, QStringLiteral("Aplicaciones"), clave);
}

QString TituloOtraAplicacion(OpMenu opcion) {
  if (opcion == OpMenu::WebSoporte) return AjusteAplicaciones(QStringLiteral("TituloWeb"));
  if (opcion == OpMenu::CorreoSoporte) return AjusteAplicaciones(QStringLiteral("TituloCorreo"));
  return AjusteAplicaciones(QStringLiteral("Titulo%1").arg(int(opcion)));
}

QString ProgramaOtraAplicacion(OpMenu opcion) {
  return AjusteAplicaciones(QStringLiteral("Programa%1").arg(int(opcion)));
}

QString VentanaOtraAplicacion(OpMenu opcion) {
  const QString v = AjusteAplicaciones(QStringLiteral("Ventana%1").arg(int(opcion)));
  return v.isEmpty() ? TituloOtraAplicacion(opcion) : v;
}

QString BuscarFichero(const QString& carpeta, const QString& nombre) {
  if (carpeta.isEmpty() || nombre.isEmpty()) return {};
  const QString base = ConBarraFinal(carpeta);
  for (const QString& f : QDir(base).entryList(QDir::Files))
    if (f.compare(nombre, Qt::CaseInsensitive) == 0) return base + f;
  return {};
}

QString BuscarPrograma(const QString& carpeta, const QString& nombre) {
  if (carpeta.isEmpty() || nombre.isEmpty()) return {};
  QString sinExe = nombre;
  if (sinExe.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) sinExe.chop(4);
  const QString base = ConBarraFinal(carpeta);
  for (const QString& f : QDir(base).entryList(QDir::Files)) {
    if (f.compare(nombre, Qt::CaseInsensitive) == 0 || f.compare(sinExe, Qt::CaseInsensitive) == 0)
      return base + f;
  }
  return {};
}

std::vector<ExeAnterior> ExesAnteriores(const QString& carpeta, int campana) {
  std::vector<ExeAnterior> r;
  for (int anio = campana - 1; anio > 2000 && r.size() < 5; --anio) {
    const QString ruta = BuscarPrograma(carpeta, QStringLiteral("KWO%1.Exe").arg(anio));
    if (!ruta.isEmpty()) r.push_back({QStringLiteral("Vevoz u Zuvizozovi %1").arg(anio - 1), ruta});
  }
  return r;
}

}  // namespace vex
