#include "platform/base/error.h"
#include <new>
#include <stdexcept>

namespace vex {

Error::Error(int numero, QString descripcion, QString fuente)
    : numero_(numero), descripcion_(std::move(descripcion)), fuente_(std::move(fuente)) {
  if (descripcion_.isEmpty()) descripcion_ = DescripcionError(numero_);
  what_ = QString("%1: %2").arg(numero_).arg(descripcion_).toStdString();
}

QString DescripcionError(int numero) {
  switch (numero) {
    case err::LlamadaNoValida: return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case err::Desbordamiento: return QStringLiteral("Desbordamiento");
    case err::SinMemoria: return QStringLiteral("Memoria insuficiente");
    case err::IndiceFueraDeIntervalo: return QStringLiteral("El subíndice está fuera del intervalo");
    case err::DivisionPorCero: return QStringLiteral("División por cero");
    case err::TiposNoCoinciden: return QStringLiteral("No coinciden los tipos");
    case err::NumeroDeFicheroIncorrecto: return QStringLiteral("Nombre o número de archivo incorrecto");
    case err::FicheroNoEncontrado: return QStringLiteral("No se encontró el archivo");
    case err::FicheroYaAbierto: return QStringLiteral("El archivo ya está abierto");
    case err::ErrorEntradaSalida: return QStringLiteral("Error de E/S en el dispositivo");
    case err::FicheroYaExiste: return QStringLiteral("El archivo ya existe");
    case err::DiscoLleno: return QStringLiteral("Disco lleno");
    case err::DispositivoNoPreparado: return QStringLiteral("Dispositivo no disponible");
    case err::PermisoDenegado: return QStringLiteral("Permiso denegado");
    case err::DiscoNoPreparado: return QStringLiteral("El disco no está listo");
    case err::ErrorAccesoRuta: return QStringLiteral("Error de acceso a la ruta o el archivo");
    case err::RutaNoEncontrada: return QStringLiteral("No se ha encontrado la ruta de acceso");
    // The browser's failures (platform/browser/navegador.h).
    case 91: return QStringLiteral("La variable de objeto o la variable de bloque With no está establecida");
    case 438: return QStringLiteral("El objeto no admite esta propiedad o método");
    case 462: return QStringLiteral("El equipo servidor remoto no existe o no está disponible");
    default: return QStringLiteral("Error definido por la aplicación o por el objeto");
  }
}

Error ErrorDesde(const std::exception& e) {
  if (auto p = dynamic_cast<const Error*>(&e)) return *p;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return Error(err::SinMemoria, {});
  if (dynamic_cast<const std::out_of_range*>(&e)) return Error(err::IndiceFueraDeIntervalo, {});
  return Error(err::LlamadaNoValida, QString::fromLocal8Bit(e.what()));
}

}  // namespace vex
