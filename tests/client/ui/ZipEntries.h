// Reads the members of a zip file (an .xlsx workbook) for the tests.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Member name -> uncompressed bytes; empty when the file is no readable zip.
QMap<QString, QByteArray> ReadZipEntries(const QString& path);
