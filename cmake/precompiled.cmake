# Precompiled headers: the heavy headers nearly every source of a kind of target includes, parsed
# once per build instead of once per source. GCC takes a precompiled header only when it was made
# with the options of its user, so each kind is made by one small target carrying exactly the
# options of the targets that reuse it:
#   qt       the libraries without widgets (QtCore and the standard library),
#   widgets  the window libraries (qt plus QtGui and QtWidgets),
#   test     the test programs without widgets (qt plus GoogleTest and the object store's headers),
#   testui   the test programs with widgets (test plus widgets plus QTest).
# Only headers that change rarely go in: a change to one rebuilds every user of its kind.

set(TARVELLO_PCH_QT
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QSet> <QString> <QStringList>
    <QVariant> <QtGlobal>
    <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <utility> <vector>)
set(TARVELLO_PCH_WIDGETS ${TARVELLO_PCH_QT}
    <QAction> <QApplication> <QColor> <QComboBox> <QDialog> <QFont> <QImage> <QKeyEvent> <QLabel>
    <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton> <QScrollBar>
    <QTimer> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(TARVELLO_PCH_TEST ${TARVELLO_PCH_QT} <QTemporaryDir> <gtest/gtest.h> <gmock/gmock.h>
    "${CMAKE_SOURCE_DIR}/core/binstream.h" "${CMAKE_SOURCE_DIR}/core/database.h"
    "${CMAKE_SOURCE_DIR}/core/table.h")
set(TARVELLO_PCH_TESTUI ${TARVELLO_PCH_TEST} ${TARVELLO_PCH_WIDGETS} <QTest>)

set(TARVELLO_PCH_SOURCE ${CMAKE_BINARY_DIR}/generated/pch_anchor.cpp)
file(WRITE ${TARVELLO_PCH_SOURCE} "// Written by cmake/precompiled.cmake: the one source of the targets that make the precompiled headers.\n")

# Makes the precompiled header of a kind: an object library with the given headers and links,
# so that it carries the same options as the targets that reuse it.
function(tarvello_pch_kind kind)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
  add_library(tarvello_pch_${kind} OBJECT ${TARVELLO_PCH_SOURCE})
  target_link_libraries(tarvello_pch_${kind} PRIVATE ${arg_LINKS})
  target_include_directories(tarvello_pch_${kind} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_precompile_headers(tarvello_pch_${kind} PRIVATE ${arg_HEADERS})
endfunction()

# The target reuses the precompiled header of its kind.
function(tarvello_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM tarvello_pch_${kind})
endfunction()

option(TARVELLO_PCH "Build with precompiled headers" ON)
if(TARVELLO_PCH)
  tarvello_pch_kind(qt HEADERS ${TARVELLO_PCH_QT} LINKS Qt6::Core)
  tarvello_pch_kind(widgets HEADERS ${TARVELLO_PCH_WIDGETS} LINKS Qt6::Widgets)
endif()
