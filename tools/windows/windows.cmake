# What the Windows build adds to the program (included from the top CMakeLists.txt when building
# for Windows with tools/windows/build.sh).

# A windowed program: no console window opens behind it for the clerk. Its icon comes from a
# resource script, the picture being drawn at build time from the program's own SVG.
set_target_properties(kybzemo PROPERTIES WIN32_EXECUTABLE ON)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(kyb_icon ${CMAKE_CURRENT_BINARY_DIR}/windows/kybzemo.ico)
  add_custom_command(
    OUTPUT ${kyb_icon}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/svg-to-ico.py ${CMAKE_SOURCE_DIR}/resources/kybzemo.svg
            ${kyb_icon}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/kybzemo.svg ${CMAKE_CURRENT_LIST_DIR}/svg-to-ico.py
    VERBATIM)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows/kybzemo.rc "IDI_ICON1 ICON \"kybzemo.ico\"\n")
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/windows/kybzemo.rc PROPERTIES OBJECT_DEPENDS ${kyb_icon})
  target_sources(kybzemo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows/kybzemo.rc)
endif()
