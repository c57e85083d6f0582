# Writes the desktop entry (cmake -P, or included by the install):
#   QM_TEMPLATE     the entry's template
#   QM_OUTPUT       the entry to write
#   QM_PROGRAM      the installed program, absolute
#   QM_DESKTOP_ID   the entry's name without ".desktop", also the icon's name
#   QM_START_FOLDER the folder the program starts in from the menu, absolute; empty: the desktop's
#                   own choice (the user's home folder)
if(QM_START_FOLDER AND NOT IS_ABSOLUTE "${QM_START_FOLDER}")
  message(FATAL_ERROR "QM_START_FOLDER must be an absolute folder: \"${QM_START_FOLDER}\"")
endif()
# A program path with a blank or a character the entry's command line reserves is quoted, and
# the characters that stay special inside quotes are escaped (twice for a backslash: once for
# the quoting, once for the entry's string).
set(QM_EXEC "${QM_PROGRAM}")
if(QM_EXEC MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\\\\\" QM_EXEC "${QM_EXEC}")
  string(REPLACE "\"" "\\\\\"" QM_EXEC "${QM_EXEC}")
  string(REPLACE "`" "\\\\`" QM_EXEC "${QM_EXEC}")
  string(REPLACE "$" "\\\\$" QM_EXEC "${QM_EXEC}")
  set(QM_EXEC "\"${QM_EXEC}\"")
endif()
string(REPLACE "%" "%%" QM_EXEC "${QM_EXEC}")
set(QM_PATH_LINE "")
if(QM_START_FOLDER)
  string(REPLACE "\\" "\\\\" QM_PATH_LINE "Path=${QM_START_FOLDER}")
endif()
configure_file("${QM_TEMPLATE}" "${QM_OUTPUT}" @ONLY)
