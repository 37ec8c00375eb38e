# Runs vantu-cid on INPUT in reads of every size from 1 to 128 bytes and
# fails, naming the read sizes, unless each prints exactly EXPECT_STDOUT.
#   -DCID=<vantu-cid> -DINPUT=<capture> -DEXPECT_STDOUT=<file>
file(READ ${EXPECT_STDOUT} expected)
set(differing)
foreach(chunk RANGE 1 128)
  execute_process(COMMAND ${CID} --year 2025 --chunk ${chunk} ${INPUT}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    list(APPEND differing ${chunk})
    set(last_out "${out}${err}")
  endif()
endforeach()
if(differing)
  string(REPLACE ";" " " differing "${differing}")
  message(FATAL_ERROR "reads of ${differing} bytes give other calls; the last of them:\n${last_out}"
    "--- expected\n${expected}")
endif()
