# Build speed: ccache when it is installed, and precompiled Qt and standard headers per layer.

find_program(QUINDRA_CCACHE ccache)
if(QUINDRA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Precompiled headers and __DATE__-free sources let ccache reuse results across build trees.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${QUINDRA_CCACHE})
endif()

option(QUINDRA_PCH "Precompile the Qt and standard headers of each library" ON)

set(QUINDRA_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <functional> <limits>
  <memory> <mutex> <optional> <string> <string_view> <thread> <utility> <vector>)
set(QUINDRA_PCH_QT_CORE
  <QByteArray> <QDir> <QFile> <QObject> <QPointer> <QString> <QStringList> <QTimer>)
set(QUINDRA_PCH_QT_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QFont> <QFontMetrics> <QImage> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton>
  <QScrollArea> <QScrollBar> <QWidget>)

# Each header set is compiled once, by a small object library of its own, and reused by every
# library or test binary of that kind: the Qt headers cost more than most of our sources.
function(quindra_pch_owner name headers)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# quindra_precompile(<target> CORE|GUI|WIDGETS|TESTS): the header set that fits what the target links.
function(quindra_precompile target profile)
  if(NOT QUINDRA_PCH)
    return()
  endif()
  string(TOLOWER "quindra_pch_${profile}" owner)
  if(NOT TARGET ${owner})
    if(profile STREQUAL "CORE")
      quindra_pch_owner(${owner} "${QUINDRA_PCH_STD};${QUINDRA_PCH_QT_CORE}" Qt6::Core Qt6::Network)
    elseif(profile STREQUAL "GUI")
      quindra_pch_owner(${owner} "${QUINDRA_PCH_STD};${QUINDRA_PCH_QT_CORE};<QFont>;<QImage>"
                        Qt6::Gui)
    elseif(profile STREQUAL "WIDGETS")
      quindra_pch_owner(${owner} "${QUINDRA_PCH_STD};${QUINDRA_PCH_QT_CORE};${QUINDRA_PCH_QT_WIDGETS}"
                        Qt6::Widgets)
    elseif(profile STREQUAL "TESTS")
      quindra_pch_owner(${owner}
        "${QUINDRA_PCH_STD};${QUINDRA_PCH_QT_CORE};${QUINDRA_PCH_QT_WIDGETS};<gtest/gtest.h>"
        GTest::gtest Qt6::Widgets Qt6::Network)
    else()
      message(FATAL_ERROR "unknown header set ${profile}")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
