#include "platform/base/informe_errores.h"

namespace vex {

namespace {
InformeErrores* instalado = nullptr;
InformeErrores* enCurso = nullptr;
}  // namespace

int ClaseError(int numero) {
  switch (numero) {
    case 3000: case 3006: case 3008: case 3009: case 3185: case 3186: case 3187: case 3188:
    case 3189: case 3045: case 3197: case 3260: case 3261: case 3262: case 3356:
      return 1;
    case 3049: case 3051: case 3343:
      return 2;
    default:
      return numero;
  }
}

QString TextoDelInforme(const Error& error, const std::optional<QString>& fichero) {
  return fichero ? QStringLiteral("Fichero: ") + *fichero + u'\n' + error.descripcion() : error.descripcion();
}

int RegistroErrores::Tratar(const QString& modulo, const QString& rutina, const Error& error,
                            const std::optional<QString>& fichero) {
  entradas_.push_back({modulo, rutina, error.numero(), error.descripcion(), fichero});
  switch (ClaseError(error.numero())) {
    case 1: return te::Cancelado;
    case 2: return te::Defectuosa;
    default: return te::Otro;
  }
}

InformeErrores& InformeDelProceso() {
  static RegistroErrores sinLector;
  return instalado ? *instalado : sinLector;
}

void InstalarInformeErrores(InformeErrores* informe) { instalado = informe; }

InformeEnCurso::InformeEnCurso(InformeErrores* informe) : anterior_(enCurso) {
  if (informe) enCurso = informe;
}

InformeEnCurso::~InformeEnCurso() { enCurso = anterior_; }

int TratarError(const QString& modulo, const QString& rutina, const Error& error,
                const std::optional<QString>& fichero) {
  InformeErrores& informe = enCurso ? *enCurso : InformeDelProceso();
  return informe.Tratar(modulo, rutina, error, fichero);
}

std::optional<int> EjecutarReintentando(const QString& modulo, const QString& rutina,
                                        RefFuncion<void()> sentencia,
                                        const std::optional<QString>& fichero) {
  for (;;) {
    int r;
    try {
      sentencia();
      return std::nullopt;
    } catch (const std::exception& e) {
      r = TratarError(modulo, rutina, ErrorDesde(e), fichero);
    }
    if (r != te::Reintentar) return r;
  }
}

}  // namespace vex
