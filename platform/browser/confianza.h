#pragma once
// Whether a server's certificate chain, which the browser engine refused, is one the
// installation trusts all the same: issued under a CA of the file that [Red] "CAConfianza"
// names, valid now, and for the host the page was asked of. Nothing else is ever accepted.
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace vex::browser {

// The chain starts with the server's own certificate; host is a name or an IP address.
bool CadenaDeConfianza(const QList<QSslCertificate>& cadena, const QString& ficheroCA, const QString& host);

}  // namespace vex::browser
