# QCustomPlot for Qt 6: the installed CMake package (Debian's libqcustomplot-dev) or, where no
# package provides it (Windows), built here from its two source files, qcustomplot.h and
# qcustomplot.cpp of its release archive: -DROD_QCUSTOMPLOT_SOURCE_DIR=FOLDER.
set(ROD_QCUSTOMPLOT_SOURCE_DIR "" CACHE PATH
    "Folder with qcustomplot.h and qcustomplot.cpp to build (empty: the installed package)")
if(ROD_QCUSTOMPLOT_SOURCE_DIR)
  if(NOT EXISTS ${ROD_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.cpp)
    message(FATAL_ERROR "no qcustomplot.cpp in ROD_QCUSTOMPLOT_SOURCE_DIR=${ROD_QCUSTOMPLOT_SOURCE_DIR}")
  endif()
  add_library(rod_qcustomplot STATIC ${ROD_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.cpp
                                     ${ROD_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.h)
  target_include_directories(rod_qcustomplot SYSTEM PUBLIC ${ROD_QCUSTOMPLOT_SOURCE_DIR})
  target_link_libraries(rod_qcustomplot PUBLIC Qt6::Widgets Qt6::PrintSupport)
  set_target_properties(rod_qcustomplot PROPERTIES AUTOMOC ON)
  add_library(QCustomPlotQt6::QCustomPlotQt6 ALIAS rod_qcustomplot)
else()
  find_package(QCustomPlotQt6 REQUIRED)
endif()
