#pragma once
// The fiscal-data import window "DatosFiscales": on its first activation the reader program
// fetches one file per holder (Nubo2023, or the outside viewer when [DatosFiscales] "Lector" is
// "Zandrel"), the files are loaded and interpreted into proposed rows of two scratch copies of
// the edition's templates, and the list shows them; "&Traspasar" carries them into the
// taxpayer's tables.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "agency/registros_df.h"
#include "platform/jet/dao.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vex {

class EntradaAbierta;

// A field of the taxpayer form as text (0 code, 1 first surname, 19 NIF, 30 civil state, 67 and
// 68 the references); empty without the form.
using CampoFicha = std::function<QString(int campo)>;

// The import's windows: common set-up, their designed places fitted to the texts in the
// desktop's font, and the window grown to hold them.
void AjustarVentanaDF(QDialog& ventana);

// The holders of a code the register does not hold yet ("Importación datos fiscales (nuevos
// declarantes)"): the spouse's data are read when both his NIF and his reference are given.
struct TitularesNuevos {
  QString codigo;
  QString nifDeclarante, refDeclarante;
  QString nifConyuge, refConyuge;
};

class DatosFiscales : public QDialog {
  Q_OBJECT
 public:
  // The taxpayer whose fields ficha gives.
  explicit DatosFiscales(CampoFicha ficha, QWidget* padre = nullptr);
  // The taxpayer of the open taxpayer form, which shows the imported rows once they are stored.
  explicit DatosFiscales(EntradaAbierta& entrada, QWidget* padre = nullptr);
  // A new code's holders.
  explicit DatosFiscales(const TitularesNuevos& nuevos, QWidget* padre = nullptr);
  ~DatosFiscales() override;

  // The work of the first activation (runs once); the window may close in it.
  void Form_Activate();

  // The readers of one holder ("D" or "C") into folder + code + "_" + holder + ".KWO".
  bool DF_Curvane(const QString& codigo, const QString& nif, const QString& apellido, const QString& referencia,
                  const QString& titular, const QString& carpeta);
  bool DF_CurvaneWV2(const QString& codigo, const QString& nif, const QString& apellido, const QString& referencia,
                     const QString& titular, const QString& carpeta);

  void CmOp_Click(int indice);
  void OpVerDatosFiscales();

  QListWidget& LsDF() { return *lsDF_; }
  QListWidget& LsFichDF() { return *lsFichDF_; }
  QCheckBox& ChSoloAeat() { return *chSoloAeat_; }
  QPushButton& CmOp(int indice) { return *cmOp_[size_t(indice)]; }
  // The list lines as the interpretation made them (holder, tab, kind, tab, description).
  QStringList LineasDF() const;
  const EstadoImportacion& Estado() const { return estado_; }
  const LecturaDF& Lectura() const { return lectura_; }
  bool Cerrada() const { return cerrada_; }

 protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  bool PrepararBases();
  // The steps both readers share: the missing-data message, the progress label, the report of
  // a failure under that routine's name.
  bool LeerConLector(const QString& rutina, const QString& nif, const QString& referencia, const QString& titular,
                     const std::function<bool()>& lector);
  bool Leer(const QString& nif, const QString& apellido, const QString& referencia, const QString& titular);
  void Mensaje(const QString& texto);
  void Cerrar();
  QString Fichero(const QString& titular) const;

  std::optional<TitularesNuevos> nuevos_;
  CampoFicha ficha_;
  EntradaAbierta* entrada_ = nullptr;
  EstadoImportacion estado_;
  LecturaDF lectura_;
  QString nifDeclarante_, apellidoDeclarante_, nifConyuge_, apellidoConyuge_;
  QString errorBases_;
  jet::Database detalleDF_, generalDF_;
  bool activado_ = false, activacionPendiente_ = false, completa_ = false, cerrada_ = false;

  QListWidget* lsDF_ = nullptr;
  QListWidget* lsFichDF_ = nullptr;
  QCheckBox* chSoloAeat_ = nullptr;
  std::array<QPushButton*, 3> cmOp_{};
  QLabel* lbMsg_ = nullptr;
};

}  // namespace vex
