#pragma once
// A workbook read back by the reader a user's tools use: tests/selprod/read_workbook.py (python3
// with openpyxl) prints cells, styles, merges and pictures as JSON.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// The workbook as the reader sees it ({"sheets": [{"title", "cells": {ref: {"value", "type", …}}}]});
// an empty object, and a test failure, when it cannot read it.
inline QJsonObject ReadWorkbook(const QString& path)
{
    QProcess reader;
    // The system's interpreter, where the Debian package installs openpyxl (a python3 found first
    // on the path may be another installation without it).
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARVELLO_SOURCE_DIR "/tests/selprod/read_workbook.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "the reader failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}
