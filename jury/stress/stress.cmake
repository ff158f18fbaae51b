# stress: random differential testing of a solution against the reference, with shrinking.
add_library(dak_stress STATIC
  ${CMAKE_CURRENT_LIST_DIR}/item_cost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/differential.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shrink.cpp)
target_include_directories(dak_stress PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The items' costs come from the solutions' own rule, the inputs' checks from the validator.
target_link_libraries(dak_stress PUBLIC dak_judge dak_test_input
                                 PRIVATE dak_validate dak_problem dak_warnings)

add_executable(stress ${CMAKE_CURRENT_LIST_DIR}/stress_main.cpp)
target_link_libraries(stress PRIVATE dak_command_line dak_stress dak_jury_generated dak_solution_programs dak_warnings)
