#pragma once
// The data-entry forms' port as a test scripts it.
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "entry/engine/formulario_mnt.h"
#include "entry/engine/puerto_mnt.h"
#include "entry/engine/secciones.h"

namespace vex::prueba {

// A window whose function is empty is not offered, as the port's defaults; a section index has a
// form when the test gave it one, made with the port it is handed (this one).
class PuertoMntPrueba : public PuertoMnt {
 public:
  using Fabrica = std::function<std::unique_ptr<FormularioMnt>(PuertoMnt& puerto)>;
  std::map<int, Fabrica> secciones;
  std::function<std::optional<QString>(const QString& inicial)> calculadora;
  std::function<void(QWidget& formulario, const QString& selector, const QString& tag, const QString& argumento)>
      selector;
  std::function<QString(const Busqueda& busqueda, jet::Recordset& filas)> buscar;
  std::function<void(const QString& indiceSeccion, const QString& codigo)> vistaPrevia;
  std::function<void(const QString& codigo, const QString& nombre)> ficha;
  std::function<void(int parte, const QString& codigo, const QString& titulo, const QString& region)> listarSubFicha;
  std::function<void()> menuDatosFiscales;
  bool resultados = false;
  std::function<void(QWidget& formulario)> pantalla;
  std::function<void(QWidget& formulario, bool habilitar)> operaciones;

  // Every section index without a form of the test's gets a plain form of its name and table,
  // as the program has one for each.
  void SeccionesSustitutas() {
    for (int i = 0; i <= 13; ++i)
      if (!SeccionDisponible(i))
        secciones[i] = [i](PuertoMnt& p) {
          const Seccion* s = SeccionDe(i);
          return std::make_unique<FormularioMnt>(p, s->formulario, s->tabla, s->formulario);
        };
  }

  bool SeccionDisponible(int indice) const override {
    const auto it = secciones.find(indice);
    return it != secciones.end() && it->second;
  }
  std::optional<QString> Calculadora(const QString& inicial) override {
    return calculadora ? calculadora(inicial) : std::nullopt;
  }
  void Selector(QWidget& f, const QString& s, const QString& tag, const QString& argumento) override {
    if (selector) selector(f, s, tag, argumento);
  }
  QString Buscar(const Busqueda& busqueda, jet::Recordset& filas) override {
    return buscar ? buscar(busqueda, filas) : QString();
  }
  bool VistaPreviaDisponible() const override { return bool(vistaPrevia); }
  void VistaPrevia(const QString& indiceSeccion, const QString& codigo) override {
    if (vistaPrevia) vistaPrevia(indiceSeccion, codigo);
  }
  bool FichaDisponible() const override { return ficha || listarSubFicha; }
  void Ficha(const QString& codigo, const QString& nombre) override {
    if (ficha) ficha(codigo, nombre);
  }
  void ListarSubFicha(int parte, const QString& codigo, const QString& titulo, const QString& region) override {
    if (listarSubFicha) listarSubFicha(parte, codigo, titulo, region);
  }
  bool MenuDatosFiscalesDisponible() const override { return bool(menuDatosFiscales); }
  void MenuDatosFiscales() override {
    if (menuDatosFiscales) menuDatosFiscales();
  }
  bool ResultadosDisponible() const override { return resultados; }
  void Pantalla(QWidget& f) override {
    if (pantalla) pantalla(f);
  }
  void Operaciones(QWidget& f, bool habilitar) override {
    if (operaciones) operaciones(f, habilitar);
  }

 protected:
  std::unique_ptr<FormularioMnt> CrearFormularioSeccion(int indice) override {
    return SeccionDisponible(indice) ? secciones.at(indice)(*this) : nullptr;
  }
};

}  // namespace vex::prueba
