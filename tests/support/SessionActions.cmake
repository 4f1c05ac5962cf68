# The generator of random user sessions, shared by the random session test (control_tests) and
# the session fuzzer. Included from tests/ and from fuzz/; defines its target once.
if(NOT TARGET quoril_session_actions)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  add_library(quoril_session_actions STATIC ${CMAKE_CURRENT_LIST_DIR}/SessionActions.cpp)
  target_include_directories(quoril_session_actions PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(quoril_session_actions PUBLIC quoril_control Qt6::Widgets Qt6::Test)
endif()
