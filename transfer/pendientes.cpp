#include <functional>
#include <optional>

#include "calc/core/resultados.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "transfer/traspaso.h"

namespace vex {
namespace {

const QString kRutina = QStringLiteral("Traspaso perdidas pendientes compensación()");

// The amounts of one declaration, box by box, as last year's box layout numbers them.
using Imagen = std::vector<Currency>;

struct Fin {};

void Paso(const std::function<void()>& sentencia) {
  if (EjecutarReintentando(kFormularioTraspaso, kRutina, sentencia)) throw Fin{};
}

Imagen Decodificar(const QByteArray& bloque, int casillas) {
  Imagen img(static_cast<std::size_t>(casillas));
  for (int c = 0; c < casillas; ++c) img[std::size_t(c)] = ImporteBloque(bloque, c);
  return img;
}

Currency En(const Imagen& img, int casilla) {
  return casilla > 0 && std::size_t(casilla) < img.size() ? img[std::size_t(casilla)] : Currency();
}

QString Titular(Currency valor, char conjunto) {
  const std::int64_t codigo = valor.Diezmilesimas();
  auto es = [&](int n) { return codigo == Currency(n).Diezmilesimas(); };
  const int base = conjunto == 'P' ? 3 : 2;
  if (es(base)) return QStringLiteral("C-Cónyuge");
  if (conjunto != 'G' && es(base + 1)) return QStringLiteral("1-Hijo");
  if (conjunto != 'G' && es(base + 2)) return QStringLiteral("2-Hijo");
  return QStringLiteral("D-Declarante");
}

class Escritor {
 public:
  Escritor(Traspaso& t, const QString& codigo) : codigo_(codigo), rellenar_(t.rellenar) {
    Paso([&] { rs_ = t.renta.OpenRecordset(QStringLiteral("Importes Pendientes"), jet::dbOpenTable); });
  }
  void Fila(const QString& titular, const QString& descripcion, int ejercicio,
            const std::vector<std::pair<QString, Currency>>& importes) {
    Paso([&] {
      if (rs_.EditMode() != jet::dbEditNone) rs_.CancelUpdate();
      rs_.AddNew();
      rs_.SetField(QStringLiteral("Codigo"), codigo_);
      rs_.SetField(QStringLiteral("Perceptor1"), titular);
      rs_.SetField(QStringLiteral("Calcular"), QStringLiteral("Sí"));
      rs_.SetField(QStringLiteral("Descripcion"), descripcion);
      rs_.SetField(QStringLiteral("Ejercicio"), ejercicio);
      for (const auto& [columna, importe] : importes) rs_.SetField(columna, importe);
      rellenar_(rs_);
      rs_.Update();
    });
  }

 private:
  QString codigo_;
  void (*rellenar_)(jet::Recordset&);
  jet::Recordset rs_;
};

void Clases(const ReglasTraspaso& r, const Imagen& img, Escritor& w) {
  for (const ClasePendiente& k : r.clases) {
    if (En(img, k.puerta) <= Currency()) continue;
    const QString titular = Titular(En(img, k.titular), k.conjunto);
    const QString columna = QString::fromUtf8(k.columna);
    for (const auto& [casilla, anio] : k.anios)
      if (const Currency v = En(img, casilla); v > Currency())
        w.Fila(titular, QString::fromUtf8(k.descripcion) + QString::number(anio), anio, {{columna, v}});
    if (k.casillaActual)
      if (const Currency v = En(img, k.casillaActual); v > Currency())
        w.Fila(titular, QString::fromUtf8(k.descripcionActual), k.ejercicioActual, {{columna, v}});
  }
}

void Individuales(const ReglasTraspaso& r, const Imagen& img, const QString& titular, Escritor& w) {
  for (const FilaPendienteIndividual& f : r.individuales) {
    std::vector<std::pair<QString, Currency>> importes;
    bool alguno = false;
    for (std::size_t i = 0; i < r.columnasIndividuales.size(); ++i) {
      const Currency v = i < f.casillas.size() ? En(img, f.casillas[i]) : Currency();
      alguno = alguno || v > Currency();
      importes.emplace_back(QString::fromUtf8(r.columnasIndividuales[i]), v);
    }
    importes.emplace_back(QStringLiteral("PlanPensionDeportistas"), Currency());
    if (alguno) w.Fila(titular, QString::fromUtf8(f.descripcion), f.ejercicio, importes);
  }
}

}  // namespace

void PendientesDT9(Traspaso& t, const QString& codigo, const QString& tributacion) {
  const ReglasTraspaso& r = *t.reglas;
  const bool conjunta = tributacion == QLatin1String("C"), individual = tributacion == QLatin1String("I");
  static const std::vector<std::pair<QString, QString>> kPersonas{{QStringLiteral("A "), QStringLiteral("D-Declarante")},
                                                                   {QStringLiteral("B "), QStringLiteral("C-Cónyuge")},
                                                                   {QStringLiteral("H1"), QStringLiteral("1-Hijo")},
                                                                   {QStringLiteral("H2"), QStringLiteral("2-Hijo")}};
  try {
    // Every image is read and measured before anything is deleted: one of another size is last
    // year's under another layout, and the code keeps the rows it has.
    std::vector<std::pair<QString, Imagen>> imagenes;
    if (conjunta || individual) {
      jet::Recordset rs;
      Paso([&] {
        rs = t.temporalAnterior.OpenRecordset(QStringLiteral("Resultados"), jet::dbOpenTable);
        rs.SetIndex(QStringLiteral("Principal"));
      });
      const std::size_t bytes = std::size_t(r.casillasAnterior) * 8;
      for (const auto& [persona, titular] : kPersonas) {
        if (conjunta && !imagenes.empty()) break;
        const QString clave = conjunta ? QStringLiteral("  ") : persona;
        QByteArray bloque;
        bool hay = false;
        Paso([&] {
          rs.Seek(QStringLiteral("="), {codigo, clave});
          hay = !rs.NoMatch();
          if (hay) bloque = rs.Field(QStringLiteral("Cantidad")).AsBytes();
        });
        if (conjunta && !hay) break;
        if (!hay) continue;
        if (std::size_t(bloque.size()) != bytes) {
          MsgBox(QStringLiteral("Los resultados del ejercicio anterior del código ") + codigo +
                     QStringLiteral(" no tienen las %1 casillas de su edición: no se traspasan sus importes "
                                    "pendientes.")
                         .arg(r.casillasAnterior),
                 mb::Informacion, QStringLiteral("Información"));
          return;
        }
        imagenes.emplace_back(conjunta ? QString() : titular, Decodificar(bloque, r.casillasAnterior));
        if (conjunta) break;
      }
    }
    Paso([&] {
      t.renta.Execute(QStringLiteral("DELETE * FROM [Importes Pendientes] WHERE Codigo = ?"), {codigo});
    });
    if (!conjunta && !individual) return;
    Escritor w(t, codigo);
    if (individual) {
      for (const auto& [titular, img] : imagenes) Individuales(r, img, titular, w);
      return;
    }
    if (!imagenes.empty()) Clases(r, imagenes.front().second, w);
    jet::Recordset hojas;
    Paso([&] {
      hojas = t.temporalAnterior.OpenRecordset(
          QStringLiteral("SELECT * FROM OtrosResultados WHERE ClaveRenta = ? AND Persona = ?"), jet::dbOpenSnapshot,
          0, {codigo, QStringLiteral("  ")});
    });
    if (hojas.RecordCount() == 0) return;
    Paso([&] { hojas.MoveFirst(); });
    while (!hojas.Eof()) {
      Imagen img(static_cast<std::size_t>(r.casillasAnterior));
      for (int n = 1; hojas.Fields().IndexOf(QStringLiteral("Casilla%1").arg(n)) >= 0; ++n) {
        const jet::Valor c = hojas.Field(QStringLiteral("Casilla%1").arg(n));
        const int casilla = c.EsNulo() ? 0 : c.AsInt();
        if (casilla == 0) break;
        if (casilla < 0 || casilla >= r.casillasAnterior) continue;
        const jet::Valor v = hojas.Field(QStringLiteral("Cantidad%1").arg(n));
        img[std::size_t(casilla)] = v.EsNulo() ? Currency() : v.AsCurrency();
      }
      Clases(r, img, w);
      Paso([&] { hojas.MoveNext(); });
    }
  } catch (const Fin&) {
  }
}

}  // namespace vex
