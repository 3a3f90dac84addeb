#pragma once
// The choice of the certificate the direct filing presents: the dialog over the user's
// certificate folder and the certificate fields the declaration files window keeps.
#include <QDialog>
#include <QString>
#include <optional>

class QShowEvent;
class QTreeWidget;

namespace vex {

// "Seleccione un Certificado": the personal certificates of the folder (ListaCertificados), each
// line with the file that holds it beside it. Accepting gives the line as Linea(); the file is
// Fichero(). With no certificate it tells the user and closes by itself.
class Certificados : public QDialog {
 public:
  explicit Certificados(QWidget* padre = nullptr);

  QString Fichero() const { return fichero_; }
  // The accepted line; none while no line was accepted.
  const std::optional<QString>& Linea() const { return linea_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void CargarCertificados();
  void DevolverCertificado();

  QTreeWidget* lista_;
  std::optional<QString> linea_;
  QString fichero_;
  bool activado_ = false;
};

// The certificate fields: the holder's NIF and name, the display line and its file. Two
// certificates may share a display name (a renewed one), so the file says which is meant.
struct CertificadoPresentacion {
  QString nif;
  QString titular;
  QString linea;
  QString fichero;
  bool operator==(const CertificadoPresentacion&) const = default;
};

// A chosen line split by TrocearCertificado; a line of neither form gives an empty NIF and name.
CertificadoPresentacion CertificadoDeLinea(const QString& linea, const QString& fichero);

// Shows the dialog modally: the choice, or nothing when none was made.
std::optional<CertificadoPresentacion> ElegirCertificado(QWidget* propietario = nullptr);

// Settings "PresentarDeclaCerNIF", "PresentarDeclaCerNOM", "PresentarDeclaCerTOT" and
// "PresentarDeclaCerFichero" of section [General].
CertificadoPresentacion LeerCertificadoPresentacion();
bool GrabarCertificadoPresentacion(const CertificadoPresentacion& c);

}  // namespace vex
