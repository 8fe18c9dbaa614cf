# The sample recording `make run` receives: the project's own test chart,
# sent by `lumis generate` as HF radiofax, with the settings the program
# starts with from a recording or a sound card (120 lines per minute, start
# tone, phasing on white, stop tone, levels 1500 and 2300 Hz). Black and
# white are sent 200 Hz beyond those levels, so that they show clean and
# the calibration's Auto (which draws its estimate in by 200 Hz) finds the
# levels; the chart's grey wedge is drawn for them.
set(LUMIS_SAMPLE_BLACK_HZ 1300)
set(LUMIS_SAMPLE_WHITE_HZ 2500)
# The chart is the transmitter's; the tool is built from its sources, like
# psf2cpp a build-time tool: sanitizer options stay off it.
add_executable(testchart ${CMAKE_SOURCE_DIR}/cmake/testchart.cpp ${CMAKE_SOURCE_DIR}/src/transmitter/SampleChart.cpp
                         ${CMAKE_SOURCE_DIR}/src/transmitter/ChartText.cpp ${LUMIS_FONT_SOURCES})
target_include_directories(testchart PRIVATE $<TARGET_PROPERTY:lumis_transmitter,INTERFACE_INCLUDE_DIRECTORIES>
                                             $<TARGET_PROPERTY:lumis_vga,INTERFACE_INCLUDE_DIRECTORIES>)
set_target_properties(testchart PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")

set(LUMIS_SAMPLE_DIR ${CMAKE_BINARY_DIR}/sample)
set(LUMIS_SAMPLE_CHART ${LUMIS_SAMPLE_DIR}/testchart.pgm)
set(LUMIS_SAMPLE_RECORDING ${LUMIS_SAMPLE_DIR}/testchart.wav)
add_custom_command(
  OUTPUT ${LUMIS_SAMPLE_CHART}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMIS_SAMPLE_DIR}
  COMMAND testchart ${LUMIS_SAMPLE_CHART} ${LUMIS_SAMPLE_BLACK_HZ} ${LUMIS_SAMPLE_WHITE_HZ}
  DEPENDS testchart
  VERBATIM)
add_custom_command(
  OUTPUT ${LUMIS_SAMPLE_RECORDING}
  COMMAND lumis generate --lpm 120
          --black ${LUMIS_SAMPLE_BLACK_HZ} --white ${LUMIS_SAMPLE_WHITE_HZ} --rate 22050
          ${LUMIS_SAMPLE_CHART} ${LUMIS_SAMPLE_RECORDING}
  DEPENDS lumis ${LUMIS_SAMPLE_CHART}
  VERBATIM)
add_custom_target(sample ALL DEPENDS ${LUMIS_SAMPLE_RECORDING})
