#pragma once
// The support export of the shown taxpayer: the code's export file, with the user's contact
// data and incident in its "Incidencia=" line, sent to the supplier's support server (a query to
// its script when small, an FTP upload when large), and its arrival checked.
//
// Settings of "VEX.INI": the support host is the supplier's web host [Proveedor] "HostWeb", the
// FTP account [Proveedor] "ServidorFtp", "UsuarioFtp", "FtpSinTls" and the protected secret
// "ClaveFtp" (shell/internet.h); the trusted authorities [Red] "CAConfianza". The customer name
// is the office's name [General] "NombreDespacho", the address of the failure message
// [General] "EmailSoporte".
#include <QString>
#include <functional>

class QWidget;

namespace vex {

// What the export takes from the code exchange, which lies above this library.
struct ServiciosExportacion {
  // Writes carpeta + code + ".KWO", asking and showing nothing; false when it failed.
  std::function<bool(const QString& codigo, const QString& carpeta)> ficheroExportacion;
  // The contact data and the incident for the code (the notes dialog for the export); empty when left.
  std::function<QString(const QString& codigo)> notas;
};

// The file text's length in characters ÷ 1024, rounded half to even, above 50: "FTP"; else "GET".
QString CaminoExportacion(const QString& texto);
// cliente + "_" + code + ".KWO", upper-cased, "CLIENTE DESCONOCIDO" without a customer; only
// letters, digits, blank, "_", "-" and "." are kept, never "..", nor a dot or blank first: the
// name can name no other remote path.
QString NombreSubida(const QString& cliente, const QString& codigo);
// The incident line "Incidencia=" of the file text followed by "Versión " + version, CR LF CR LF
// and the trimmed notes, their line breaks as "¬". Other text holding "Incidencia=" is data.
QString ContenidoConNotas(const QString& texto, const QString& notas, const QString& version);

// "GET" or "FTP"; any other road is false.
bool ExportarCodigoUpLoad(const QString& nombre, const QString& contenido, const QString& camino);
// The support script's query over verified HTTPS; true when its answer, trimmed, is "OK".
bool ExportarCodigoUpLoad_GET(const QString& nombre, const QString& contenido);
// "/docroot/exportar/" + nombre on the supplier's FTP server, from a private local copy that is
// deleted in every case.
bool ExportarCodigoUpLoad_FTP(const QString& nombre, const QString& contenido);

// The whole operation for the form's code; the form's panel "PcExportar" shows while the network
// runs.
void ExportarCodigo(QWidget& formulario, const QString& codigo, const ServiciosExportacion& servicios);

}  // namespace vex
