/*
 * Holds the main menu's options as one constant table and answers questions about it by tab, by
 * button and by array name. Each row ties a radio button (tab, sub-tab, array, index) to its
 * caption, code, screen, video topic and tip. The compiler groups the rows into one range a tab,
 * so a tab's options come back as a view of the table, while a single option is found by a scan.
 * Smaller tables give the array names, the arrays that do not start on Enter and the older program
 * of each tab. The tables are constant; only makeUnseenOptions creates anything, namely widgets.
 */
#include "shell/option_table.h"
#include <QRadioButton>
#include <array>
#include <iterator>

namespace qm {
namespace {

// tab, sub-tab, array, index, caption, code, screen, ticked in the layout, video topic, tip
constexpr MenuOption kOptions[] = {
    // Tab 0
    {0, 0, "OPTQEPAL", 0, "EA - Enter/edit Alumni", "ALEA", "FRMALEA", false, "ALEA",
     "Create or edit an individual alum's record."},
    {0, 0, "OPTQEPAL", 1, "EP - Enter Payments", "ALEP", "FRMALEA", false, "ALEP",
     "Always enter and edit payments using this option.  [To edit a saved payment, back it out by entering a negative payment then enter correct amount.]"},
    {0, 0, "OPTQEPAL", 2, "EL - Enter pLedged", "ALEL", "FRMALEA", false, "ALEL",
     "Pledges should be entered using this routine."},
    {0, 0, "OPTQEPAL", 3, "PM - Prt Master list", "ALPM", "FRMPRN5", false, "ALPM",
     "Printed Master Lists are important records--in case the worst happens!!!"},
    {0, 0, "OPTQEPAL", 4, "PL - Print Labels", "ALPL", "FRMPRN5", false, "ALPL",
     "Mailing labels."},
    {0, 0, "OPTQEPAL", 5, "PP - Print Pledge cards", "ALPP", "FRMPRN5", false, "ALPP",
     "There are two styles of pledge cards--wide stock and 8.5 X 11."},
    {0, 0, "OPTQEPAL", 6, "PB - Print Bills", "ALPB", "FRMPRN5", false, "ALPB",
     "Pledge card is bill 1."},
    {0, 0, "OPTQEPAL", 7, "PS - Print Statistics", "ALPS", "FRMPRN5", false, "ALPS",
     "Concise summary of pledges and payments."},
    {0, 0, "OPTQEPAL", 8, "PD - Print Daily payments/pledges", "ALPD", "FRMPRN1", false, "ALPD",
     "You should print a copy of your daily payments and pledges as a permanent record."},
    {0, 0, "OPTQEPAL", 9, "EC - Enter/edit Codes", "ALEC", "FRMQEPPA", false, "ALEC",
     "Codes are the alumni classifications (ie P for parent)."},
    {0, 0, "OPTQEPAL", 10, "MW - Word Merge", "ALWM", "FRMALWM", false, nullptr,
     nullptr},
    {0, 1, "OPTQEPLU", 0, "CA - Create Alpha List", "LUCA", "FRMLUCA", false, "LUCA",
     "Creates a single alphabetic of all entries."},
    {0, 1, "OPTQEPLU", 1, "CX - Create Crossreferences", "LUCX", "FRMLUCX", false, "LUCX",
     "Matches up linked/crossreferenced entries."},
    {0, 1, "OPTQEPLU", 2, "CZ- Create Zip List", "LUCZ", "FRMLUCZ", false, "LUCZ",
     "Creates a list of all entries in zip code order.  This enables you to meet bulk mail regulations."},
    {0, 1, "OPTQEPLU", 3, "FC - Fix Caps", "LUFC", "FRMALUTS", false, "LUFC",
     "Capitalizes all letters except those in the status box."},
    {0, 1, "OPTQEPLU", 4, "PS - Pack and Sort", "LUPS", "FRMLUPS", false, "LUPS",
     "Removes deleted entries and organizes data alphabetically by classification.  Since this routine will assign new numbers to your entries it should only be used after your alumni year is over."},
    {0, 1, "OPTQEPLU", 5, "MY - Move Year", "LUMY", "FRMALUTS", false, "LUMY",
     "Sets up your data for the next alumni year.  (Archives payments and removes all pledges.)"},
    {0, 1, "OPTQEPLU", 6, "RS - Reset Status", "LURS", "FRMLURS", false, "LURS",
     "This routine can both list all statuses used and allow you to change them."},
    {0, 1, "OPTQEPLU", 7, "BK - Backup Files", "LUBK", "FRMLUBK", false, "LUBK",
     "It is very important that you backup your data--often.  Computers do lose data!  If you do not have a current backup how will you rebuild your alumni file if it is corrupted???"},
    {0, 1, "OPTQEPLU", 8, "RB - Restore / Import / Merge Import", "LURB", "FRMLURB", false, "LURB",
     "Besides restoring a backup, this routine allows you to merge two 'different' copies of your alumni data."},
    {0, 1, "OPTQEPLU", 9, "PA - Print Analysis", "LUPA", "FRMPRN1", false, "LUPA",
     "Will show you how many alumni live in each zip code and the locations of your sub classifications."},
    {0, 1, "OPTQEPLU", 10, "AF - Append File", "LUAF", "FRMLUAF", false, "LUAF",
     nullptr},
    {0, 1, "OPTQEPLU", 11, "FN - Fix Notes", "LUFN", nullptr, false, nullptr,
     nullptr},
    {0, 0, "OPTQEPWP", 11, "ED - Enter/edit Document", "WPED", "FRMWPED", true, nullptr,
     nullptr},
    {0, 0, "OPTQEPWP", 10, "EL - Enter/edit dist. List", "WPDL", "FRMWPDL", false, nullptr,
     nullptr},
    {0, 0, "OPTQEPWP", 9, "ER - Enter/edit dist. Rule", "WPER", "FRMWPER", false, nullptr,
     nullptr},
    {0, 0, "OPTQEPWP", 8, "VF - View codes && Files", "WPVF", "FRMPRN6", false, nullptr,
     nullptr},
    {0, 0, "OPTQEPWP", 7, "PC - Print Codes", "WPPC", "FRMPRN1", false, nullptr,
     nullptr},
    {0, 0, "OPTQEPWP", 6, "PD - Print Documents", "WPPD", "FRMPRN6", false, nullptr,
     nullptr},
    // Tab 1
    {1, -1, "OPTQEPAt", 0, "ED - Enter/edit Day/date", "ATED", "FRMATED", false, "ATED",
     "Option ED is used to create/edit your school attendance calendar."},
    {1, -1, "OPTQEPAt", 1, "PD - Print Day/date", "ATPD", "FRMPRN1", false, "ATPD",
     "Option PD will print your school attendance calendar."},
    {1, -1, "OPTQEPAt", 2, "EA - Edit Attendance", "ATEA", "FRMATEA", true, "ATEA",
     "Option EA should be used on a daily basis to keep track of your attendance."},
    {1, -1, "OPTQEPAt", 3, "PA - Print Attendance data", "ATPA", "FRMPRN1", false, "ATPA",
     "Once you have entered today's attendance, use this option to print the results."},
    {1, -1, "OPTQEPAt", 4, "ES - Enter/edit Student data", "ATES", "FRMEEED", false, "ATES",
     "This routine is identical to ES in Edit Report Card and is used to modify a student's data."},
    {1, -1, "OPTQEPAt", 5, "PL - Print Letters or lists", "ATPL", "FRMPRN3", false, "ATPL",
     "Letters to Parents re attendance, Perfect Attendance lists, etc.."},
    {1, -1, "OPTQEPAt", 6, "PC - Print Cumulative data", "ATPC", "FRMPRN1", false, "ATPC",
     "Monthly district reports, end of year summary."},
    {1, -1, "OPTQEPAt", 7, "PS - Print Student data", "PRPD", "FRMPRN7", false, "PRPS",
     "Same as printing student data from Print Report Cards."},
    {1, -1, "OPTQEPAt", 8, "EC - Class Att.", "ATCL", nullptr, false, "ATEC",
     "NEW--This option enables you to keep track of class attendance."},
    {1, -1, "OPTQEPAt", 9, "EN - Cal Notes", "ATEN", "FRMCOMMENTS", false, "ATEN",
     "NEW--Under the new State regulations you must keep a record of when school was closed due to weather or building emergencies. You can do so here. You may use this routine to record when students enroll or leave school."},
    // Tab 2
    {2, -1, "OPTQEPbk", 0, "EB - Enter/edit Book list", "BKEB", "FRMBKEB", false, "BKEB",
     "Enter/edit title, author, etc. for all books that are provided by the public school district."},
    {2, -1, "OPTQEPbk", 1, "ED - Enter/edit Districts", "BKED", "FRMQEPPA", false, "BKED",
     "This is the same list of school districts used by other routines."},
    {2, -1, "OPTQEPbk", 2, "PD - Print Districts", "BKPD", "FRMPRN1", false, "ATPD",
     "This is the same list that is printed in the Report Card section."},
    {2, -1, "OPTQEPbk", 3, "PS - Print Schedules / book requests", "BKPS", "FRMPRN4", true, "BKPS",
     "Prints student schedules and forms for parents to sign to obtain textbooks."},
    {2, -1, "OPTQEPbk", 4, "PT - Print district book summary", "BKPT", "FRMPRN4", false, "BKPT",
     "Prints summaries of all books needed by students from specified district(s)."},
    {2, -1, "OPTQEPbk", 5, "PB - Print Book list", "BKPB", "FRMPRN1", false, "ATPD",
     "List of all books created by routine EB."},
    {2, -1, "OPTQEPbk", 6, "EL - Enter/edit Lockers", "BKEL", "FRMBKEL", false, "BKEL",
     "Enter/edit locker number, combinations or key codes, and match students to lockers."},
    {2, -1, "OPTQEPbk", 7, "PL - Print Lockers", "BKPL", "FRMPRN1", false, "BKPL",
     "Prints summary information and individual notices for students."},
    {2, -1, "OPTQEPbk", 8, "PN - Print Names", "BKPN", "FRMPRN2", false, "BKPN",
     "Prints student number, name and homeroom--same as in Report Card Routine."},
    // Tab 3
    {3, -1, "OPTQEPdt", 0, "ET - Enter/edit Teacher file", "DTET", "FRMQEPPA", false, "DTET",
     "This file should include the names of all those who can assign detention."},
    {3, -1, "OPTQEPdt", 1, "PT - Print Teacher file", "DTPT", "FRMPRN1", false, "ATPD",
     "Prints a list of those who are authorized to assign detection."},
    {3, -1, "OPTQEPdt", 2, "AE - Add new Entries", "DTAE", "FRMDETNEW", true, "DTAE",
     "Enter new infractions."},
    {3, -1, "OPTQEPdt", 3, "EN - Edit New entries", "DTEN", "FRMDETNEW", false, "DTEN",
     "Edit infraction entry before the student attends detention."},
    {3, -1, "OPTQEPdt", 4, "RA - Record Attendance", "DTRA", "FRMDTRA", false, "DTRA",
     "Record the student's addendance at detention."},
    {3, -1, "OPTQEPdt", 5, "EO - Edit Old entries", "DTEO", "FRMDTEO", false, "DTEO",
     "Edit infraction entry after the student has satisfied the detention requirement."},
    {3, -1, "OPTQEPdt", 6, "PN - Print Student Notices", "DTPN", "FRMPRN3", false, "DTPN",
     "Print out student notifications of detention."},
    {3, -1, "OPTQEPdt", 7, "PS - Print Summaries", "DTPS", "FRMPRN3", false, "DTPS",
     "Print past or current offenses, letters to parents or teacher summary."},
    // Tab 4
    {4, -1, "OPTQEPBL", 0, "EC - Codes", "BLEC", "FRMBLEC", false, "BLEC",
     "Create/Edit Tuition, Fee, Grant, etc. codes and default amounts."},
    {4, -1, "OPTQEPBL", 1, "EM - E Memos", "BLEM", "FRMBLEM", false, "BLEM",
     "Create/Edit Memos that will appear on Bills."},
    {4, -1, "OPTQEPBL", 2, "EP - E Payments", "BLEP", "FRMBLEP", true, "BLEP",
     "You should always use this routine to work with payments.  Errors should be corrected by backing out the error with a negative entry then addint the correct amount.  In this way, you will maintain a record trail."},
    {4, -1, "OPTQEPBL", 3, "EI - E Individuals", "BLEI", "FRMBLEP", false, "BLEI",
     "This is where you set up accounts.  For families with multiple students, all amounts should be applied to one student.  The others in the family should then be classified as unbillable."},
    {4, -1, "OPTQEPBL", 4, "PM - Print Masterlist", "BLPM", "FRMPRN3", false, "BLPM",
     "It is always a good idea to keep a paper copy of your data in a safe place."},
    {4, -1, "OPTQEPBL", 5, "PL - Print Labels", "BLPL", "FRMPRN3", false, "BLPL",
     "These mailing labels are for the 'billable' parent. The labels produced by PD in the Print Report Card Routine are for the primary parent."},
    {4, -1, "OPTQEPBL", 6, "PC - Print payment Codes", "BLPC", "FRMPRN1", false, "BLPC",
     "There are the pre defined payment options."},
    {4, -1, "OPTQEPBL", 7, "PB - Print Bills", "BLPB", "FRMPRN3", false, "BLPB",
     "Use this option to print out bills."},
    {4, -1, "OPTQEPBL", 8, "PS - Print Statistics", "BLPS", "FRMPRN3", false, "BLPS",
     "Budget and balance information."},
    {4, -1, "OPTQEPBL", 9, "PD - Print Daily payments", "BLPD", "FRMPRN3", false, "BLPD",
     "You should print this record, each day you enter payments, in order to maintain a hard copy record of payments.  It also provides a print-out that can be used with your bank deposit."},
    {4, -1, "OPTQEPBL", 10, "BB - Backup Billing data", "BLBB", "FRMBLBB", false, "BLBB",
     "You should backup your Billing data regularly to diskettes and put the disks in a safe place, (away from your computer.)"},
    {4, -1, "OPTQEPBL", 11, "ZA - Zero Accounts", "BLZA", "FRMBLZA", false, "BLZA",
     "You will probably never have a reason to use this routine."},
    // Tab 5
    {5, -1, "optqeprc", 0, "TB - Transfer Base data", "RCTB", "FRMRCTB", false, "RCTB",
     "Transfers student demographic data to the permanent record file."},
    {5, -1, "optqeprc", 1, "EB - Enter/edit Base data", "RCEB", "FRMRCEB", false, "RCEB",
     "Allows you to modify a student's demographic data after it has been transferred to the permanent record card."},
    {5, -1, "optqeprc", 2, "ET - Enter/edit explanatory text", "RCET", "FRMRCET", false, "RCET",
     "Use this routine to explain your grades, honors etc."},
    {5, -1, "optqeprc", 3, "TG - Transfer Grades", "RCTG", "FRMRCTG", false, "RCTG",
     "Transfers student final report cards to the permanent record card."},
    {5, -1, "optqeprc", 4, "ED - Enter/edit Data", "RCED", "FRMRCED", false, "RCED",
     "Here you can manually add/edit additional data items."},
    {5, -1, "optqeprc", 5, "SD - Sort Data", "RCSD", "FRMRCSD", false, "RCSD",
     "Cleans up the order of information recorded on permanent record cards, it these are out of order."},
    {5, -1, "optqeprc", 6, "RC - Rank in Class", "RCRC", "FRMPRN7", false, "RCRC",
     "Computes and records both junior and senior ranks."},
    {5, -1, "optqeprc", 7, "PT - Print Transcript", "RCPT", "FRMPRN1", true, "RCPT",
     "Print/view record cards."},
    // Tab 7
    {7, -1, "OPTQEPSP", 0, "EC - Enter/edit Comments", "SPEC", "FRMSPEC1", false, "SPEC",
     nullptr},
    {7, -1, "OPTQEPSP", 1, "ER - Enter/edit Reports", "SPER", "FRMSPER", false, "SPER",
     nullptr},
    {7, -1, "OPTQEPSP", 2, "ES - Enter/edit Single student", "SPES", "FRMSPES", false, "SPES",
     nullptr},
    {7, -1, "OPTQEPSP", 3, "PP - Print Progress reports", "SPPP", "FRMPRN2", true, "SPPP",
     nullptr},
    {7, -1, "OPTQEPSP", 4, "PC - Print Comments", "SPPC", "FRMPRN1", false, "SPPC",
     nullptr},
    {7, -1, "OPTQEPSP", 5, "PE - Print Entry sheets", "SPPE", "FRMPRN1", false, "SPPE",
     nullptr},
    // Tab 8
    {8, 2, "OPTQEPPR", 0, "PR - Report card", "PRPR", "FRMPRN2", true, "PRPR",
     "This routine prints Report Card(s)."},
    {8, 2, "OPTQEPPR", 1, "PA - Class lists", "PRPA", "FRMPRN1", false, "PRPA",
     "This routine prints class lists.  These are your grade entry and verification sheets."},
    {8, 2, "OPTQEPPR", 2, "PC - Courses", "PRPC", "FRMPRN1", false, "ATPD",
     "This routine prints your course data."},
    {8, 2, "OPTQEPPR", 3, "PL - Permanent record card Labels", "PRPL", "FRMPRN2", false, "PRPL",
     "This routine prints a compressed version of the 4th report card for use on your permanent record cards.  (This is for use if you are NOT using the electronic permanent record cards created by QEP.)"},
    {8, 2, "OPTQEPPR", 4, "PH - Honors, Failures, Tracking, Regents", "PRPH", "FRMPRN1", false, "PRPH",
     "Calculates and prints honor roles, failure lists, failure tracking forms and Regents report."},
    {8, 2, "OPTQEPPR", 5, "PS - Schedules", "PRPS", "FRMPRN2", false, "PRPS",
     "this routine only prints student schedules. A more comprehensive version is available in the Books Module--routine (PS)."},
    {8, 2, "OPTQEPPR", 6, "PE - Effort && Conduct", "PRPE", "FRMPRN1", false, "ATPD",
     "This routine prints the effort and conduct statements that you created using routine EE."},
    {8, 2, "OPTQEPPR", 7, "PD - Student Data", "PRPD", "FRMPRN7", false, "PRPD",
     "This routine prints out the student demographic data.  Especially parential mailing labels. These labels are to the primary parent. The labels produced under Finance are to the billable parent(s)."},
    {8, 2, "OPTQEPPR", 8, "PN - Names", "PRPN", "FRMPRN2", false, "PRPN",
     "This routine prints student: number, name and homeroom."},
    {8, 2, "OPTQEPPR", 9, "PI - Districts", "PRPI", "FRMPRN1", false, "ATPD",
     "This routine prints the list of districts you created using ED"},
    {8, 2, "OPTQEPPR", 10, "PP - Parishes", "PRPP", "FRMPRN1", false, "ATPD",
     "This routine prints the list of parishes you created using EP."},
    {8, 1, "OPTQEPER", 0, "EL - Class Lists", "EEEL", "FRMEEEL", false, "EEEL",
     "Once you have created your courses (EC) and assigned courses to students (ER) this routine will build your classes."},
    {8, 1, "OPTQEPER", 1, "EC - Courses", "EEEC", "FRMEEEC", false, "EEEC",
     "Enter/edit course name, assign a teacher, room and time and designate books."},
    {8, 1, "OPTQEPER", 2, "ES - Student Data", "EEED", "FRMEEED", false, "EEED",
     "Enter/edit student demographic data--needed for most of the routines (You can start to build your school here or in routine ER."},
    {8, 1, "OPTQEPER", 3, "EE - Effort && Conduct", "EEEE", "FRMEEEE", false, "EEEE",
     "Assign code and text to your report card's effort/conduct statements."},
    {8, 1, "OPTQEPER", 4, "EF - Faculty List", "EEEF", "FRMEEEF", false, "EEEF",
     "Enter/edit the names of all those with homerooms or the teach courses."},
    {8, 1, "OPTQEPER", 5, "ER - Student Roster", "EEER", "FRMEEER", false, "EEER",
     "This is the students report card--contains name, grade, homeroom and courses."},
    {8, 1, "OPTQEPER", 6, "EG - Grades", "EEEG", "FRMEEEG", false, "EEEG",
     "Grade entry routine"},
    {8, 1, "OPTQEPER", 7, "EP - Parishes", "EEEP", "FRMQEPPA", false, "EEEP",
     "Enter/edit parishes"},
    {8, 1, "OPTQEPER", 8, "ED - Districts", "EEED", "FRMQEPPA", false, "BKED",
     "Enter/edit public school districts."},
    {8, 0, "OPTQEPDB", 0, "ES - Enter/edit file Structure", "DBES", "FRMDBES", false, "DBES",
     "To create you own data file, you must name each item and designate its maximum length--here."},
    {8, 0, "OPTQEPDB", 1, "MS - Modify file Structure", "DBMS", "FRMDBMS", false, "DBMS",
     "Once you have created the form of your data file, if you need to change the size of an item or add items you use this routine."},
    {8, 0, "OPTQEPDB", 2, "DR - Design Report", "DBDR", "FRMDBDR", false, "DBDR",
     "The report you create here is used by ED to make your data entry understandable and by PD as the default (designed) method of output."},
    {8, 0, "OPTQEPDB", 3, "ED - Enter/edit Data", "DBED", "FRMDBED", false, "DBED",
     "This is where you actually add/edit information to your data file."},
    {8, 0, "OPTQEPDB", 4, "PD - Print Data", "DBPD", "FRMPRN7", false, "DBPD",
     "Although you can use the word processor for fancy reports, this is the simplest place to print data from you data file."},
    {8, 0, "OPTQEPDB", 5, "DD - Delete Data", "DBDD", "FRMDBED", false, "DBDD",
     "Delete items from a data file.  This routine can also delete the whole file."},
    {8, 0, "OPTQEPDB", 6, "TD - Transfer Data", "DBTD", "FRMDBTD", false, "DBTD",
     "This routine enables you to transfer data from one date file to another."},
    // Tab 9
    {9, 0, "OPTQEPSC", 0, "EC - Enter/edit Courses", "SCEC", "FRMSCCOU", false, "SCEC",
     nullptr},
    {9, 0, "OPTQEPSC", 1, "PC - Print Courses", "SCPC", "FRMPRN1", false, "ATPD",
     nullptr},
    {9, 0, "OPTQEPSC", 2, "AR - Add Student Requests", "SCAR", "FRMSCAR", true, "SCAR",
     nullptr},
    {9, 0, "OPTQEPSC", 3, "PM - Print conflict Matrix", "SCPM", "FRMPRN1", false, "SCPM",
     nullptr},
    {9, 0, "OPTQEPSC", 4, "AS - Add Sections", "SCAS", "FRMSCCOU", false, "SCAS",
     nullptr},
    {9, 0, "OPTQEPSC", 5, "ES - Edit Sections", "SCES", "FRMSCES", false, "SCES",
     nullptr},
    {9, 0, "OPTQEPSC", 6, "PS - Print Sections", "SCPS", "FRMPRN1", false, "SCPS",
     nullptr},
    {9, 0, "OPTQEPSC", 7, "ED - Edit Sect. Details", "SCED", "FRMSCED", false, "SCED",
     nullptr},
    {9, 0, "OPTQEPSC", 8, "TD - Transfer Data", "SCTD", "FRMSCTD", false, "SCTD",
     nullptr},
    {9, 0, "OPTQEPSC", 9, "SC - Set Configeration", "SCSC", "FRMSCSC", false, "SCSC",
     nullptr},
    {9, 1, "OPTQEPSL", 0, "AL - Auto Load", "SLAL", "FRMSLAL", false, "SLAL",
     nullptr},
    {9, 1, "OPTQEPSL", 1, "RA - Reset All section counters", "SLRA", "FRMSLRA", false, "SLRA",
     nullptr},
    {9, 1, "OPTQEPSL", 2, "RM - Reset all but Manually entered sections", "SLRM", "FRMSLRM", false, "SLRM",
     nullptr},
    {9, 1, "OPTQEPSL", 3, "SP - Singleton Pass", "SLSP", "FRMSLSP", false, "SLSP",
     nullptr},
    {9, 1, "OPTQEPSL", 4, "MP - Multi-section Pass", "SLMP", "FRMSLMP", false, "SLMP",
     nullptr},
    {9, 1, "OPTQEPSL", 5, "FP - Final Pass", "SLFP", "FRMSLFP", false, "SLFP",
     nullptr},
    {9, 1, "OPTQEPSL", 6, "ME - Manual Entry", "SLME", "FRMSTMA", false, "SLME",
     nullptr},
    {9, 1, "OPTQEPSL", 7, "LP - List Problems", "SLLP", "FRMPRN4", false, "SLLP",
     nullptr},
    {9, 2, "OPTQEPST", 0, "HP - Hunt and Pick", "STHP", "FRMPRN7", false, "STHP",
     nullptr},
    {9, 2, "OPTQEPST", 1, "FP - Free Periods", "STFP", "FRMSTFP", false, "STFP",
     nullptr},
    {9, 2, "OPTQEPST", 2, "MC - Multiple Courses", "STMC", "FRMSTMC", false, "STMC",
     nullptr},
    {9, 2, "OPTQEPST", 3, "CL - Conflict List", "STCL", "FRMSTCL", false, "STCL",
     nullptr},
    {9, 2, "OPTQEPST", 4, "TW - Three Way Conflicts", "STTW", "FRMSTTW", false, "STTW",
     nullptr},
    {9, 2, "OPTQEPST", 5, "WW - What meets When", "STWW", "FRMSTWW", false, "STWW",
     nullptr},
    {9, 2, "OPTQEPST", 6, "MA - Manual Adjustments", "STMA", "FRMSTMA", false, "STMA",
     nullptr},
    // Tab 10
    {10, -1, "OPTQEPUT", 0, "EI - Enter/Edit ID file", "UTEI", "FRMUTEI", false, "UTEI",
     "The ID file controls QEP's personality.  It Makes QEP unique to your school."},
    {10, -1, "OPTQEPUT", 1, "CY - Change Year", "UTCY", "FRMUTCY", true, "UTCY",
     "This routine enables you to both temporally and 'permanently' change the years you can access."},
    {10, -1, "OPTQEPUT", 2, "PS - Pack and Sort", "UTPS", "FRMUTPS", false, "UTPS",
     "Pack and Sort removes deleted entries and puts your school in alphabetic order by class.  It changes student numbers so use it with care."},
    {10, -1, "OPTQEPUT", 3, "NY - Next Year", "UTNY", "FRMUTNY", false, "UTNY",
     "This routine moves your students up one grade.  It can also move graduates to the alumni file."},
    {10, -1, "OPTQEPUT", 4, "TR - Transfer courses", "UTTF", "FRMUTTF", false, "UTTF",
     "This routine is used by NY (Next Year) to move students from their current courses to the next sequential course."},
    {10, -1, "OPTQEPUT", 5, "FF - File Fix", "UTFF", "FRMUTFF1", false, "UTFF",
     "This utility can be used if certain files are corrupted."},
    {10, -1, "OPTQEPUT", 6, "DV - use DOS Version", "UTDV", nullptr, false, "UTDV",
     "This routine calls the DOS version of QEP."},
    {10, -1, "OPTQEPUT", 7, "BK - total BacKup", "UTBK", "FRMUTBK", false, "UTBK",
     nullptr},
    {10, -1, "OPTQEPUT", 8, "PX-Pictures", "UTPX", "FRMPictures", false, nullptr,
     nullptr},
    // Tab 11
    {11, -1, "OPTQEPWP", 0, "ED - Enter/edit Document", "WPED", "FRMWPED", true, "WPED",
     "With this routine you can create or modify documents that merge with QEP's data."},
    {11, -1, "OPTQEPWP", 1, "EL - Enter/edit Distribution List", "WPDL", "FRMWPDL", false, "WPDL",
     "A distribution list is a file containing the student numbers of those that should be included when a document is printed."},
    {11, -1, "OPTQEPWP", 2, "ER - Enter/edit distribution Rule", "WPER", "FRMWPER", false, "WPER",
     "A distribution rule selects those the should be included when you print a document based on some condition(s)."},
    {11, -1, "OPTQEPWP", 3, "VF - View codes && Files", "WPVF", "FRMPRN6", false, "WPVF",
     "In addition to showing you the codes that define your data, this routine will display your documents as entered, i.e. with codes."},
    {11, -1, "OPTQEPWP", 4, "PC - Print Codes", "WPPC", "FRMPRN1", false, "WPPC",
     "If the data codes are not available under VF, print them to the designated file using this routine."},
    {11, -1, "OPTQEPWP", 5, "PD - Print Documents", "WPPD", "FRMPRN6", false, "WPPD",
     "This routine merges your document with QEP's data."},
    {11, -1, "OPTQEPWP", 12, "MW-Merge with Word Document", "WPMW", "FRMMMerge", false, "WPWP",
     nullptr},
};

// One tab's run of rows in kOptions. Only count tells whether a tab has rows: first is 0 both for
// tab 0, which really starts there, and for tab 6, which no row names.
struct TabRange {
    int first = 0;
    int count = 0;
};

// Walks the table once and notes where each tab's rows start and how many there are. It relies on
// the rows of a tab standing together. If a ninth row for tab 3 were put after those of tab 11,
// first would be overwritten with that late position while count went on from 8 to 9, and the view
// would run past the table's end. A new option therefore goes among its own tab's rows; the tabs
// themselves may stand in any order.
constexpr std::array<TabRange, kMenuTabCount> tabRanges() {
    // The braces set every range to zero, and a tab that the loop never meets keeps that.
    std::array<TabRange, kMenuTabCount> r{};
    int i = 0;
    const int n = int(std::size(kOptions));
    // Each turn takes one whole run. Tab 0 gets first 0 and count 29 (11 rows of OPTQEPAL, 12 of
    // OPTQEPLU, 6 of OPTQEPWP), so tab 1 starts at 29 and, with its 10 rows, tab 2 at 39. Tab 7
    // follows straight on tab 5, at 76.
    while (i < n) {
        const int tab = kOptions[i].tab;
        r[tab].first = i;
        // The bound is tested before the row is read, because the last run ends where the table
        // does. The tab test holds on its first try, as tab was taken from this very row, so i
        // moves on each time and the outer loop ends.
        while (i < n && kOptions[i].tab == tab) {
            ++r[tab].count;
            ++i;
        }
    }
    return r;
}
// Worked out by the compiler from the table itself, so no count has to be kept by hand. A row
// whose tab number lies outside 0 to kMenuTabCount - 1 stops the build, since a constant
// expression may not index outside its array.
constexpr auto kTabRanges = tabRanges();

// Spelled as the array column of kOptions spells them, mixed case included (OPTQEPAt, optqeprc),
// because names are compared by case. OPTQEPWP stands here once though two tabs share it: tab 0
// has its elements 6 to 11, tab 11 has 0 to 5 and 12. An array added to kOptions needs its name
// here too, or optionArrayNames will not give it.
constexpr const char* kArrayNames[] = {"OPTQEPAL", "OPTQEPLU", "OPTQEPAt", "OPTQEPbk", "OPTQEPdt", "OPTQEPBL",
                                       "optqeprc", "OPTQEPSP", "OPTQEPPR", "OPTQEPER", "OPTQEPDB", "OPTQEPSC",
                                       "OPTQEPSL", "OPTQEPST", "OPTQEPUT", "OPTQEPWP"};
// The arrays on which Enter does not start the option.
constexpr const char* kNoEnterArrays[] = {"OPTQEPDB", "OPTQEPPR", "optqeprc", "OPTQEPST"};

// Ties a tab, or one sub-tab of it, to a program's file name. A subTab of -1 covers the whole tab,
// whatever sub-tab is asked for; 0 and up covers that sub-tab alone.
struct OlderProgram {
    int tab;
    int subTab;
    const char* program;
};
// These are the same sixteen tab and sub-tab pairs that occur in kOptions, so a new sub-tab there
// needs a row here as well. The order of the rows does not matter as long as no tab has both a -1
// row and numbered ones; with both, a -1 row would hide the numbered rows after it.
constexpr OlderProgram kOlderPrograms[] = {
    {0, 0, "QEPAL.EXE"}, {0, 1, "QEPLU.EXE"}, {1, -1, "QEPAT.EXE"}, {2, -1, "QEPBK.EXE"},
    {3, -1, "QEPDT.EXE"}, {4, -1, "QEPBL.EXE"}, {5, -1, "QEPRC.EXE"}, {7, -1, "QEPSP.EXE"},
    {8, 0, "QEPDB.EXE"}, {8, 1, "ZUZAR.EXE"}, {8, 2, "QEPPR.EXE"}, {9, 0, "RIDIZ.EXE"},
    {9, 1, "QEPSL.EXE"}, {9, 2, "QEPST.EXE"}, {10, -1, "QEPMM.EXE"}, {11, -1, "QEPWP.EXE"},
};

} // namespace

// The span points at constant data that lasts as long as the program, so a caller may keep it, or
// a pointer to a row, and must not free it. Some fields are null: the screen for FN - Fix Notes
// and DV - use DOS Version, the video topic or the tip for a number of others. Test them before
// use. The code is no key to a row, as WPED stands on both tab 0 and tab 11.
std::span<const MenuOption> menuOptions() { return kOptions; }

// Gives the rows of a tab with all its sub-tabs together. For tab 8 that is 27 rows from position
// 82: eleven of sub-tab 2, nine of sub-tab 1, then seven of sub-tab 0. A caller that wants one
// sub-tab has to pick by the row's own field. The place in the span is not the option's index
// either: on tab 0 the elements of OPTQEPWP run from 11 down to 6.
std::span<const MenuOption> optionsOfTab(int tab) {
    // Comes before the cast to size_t, which would turn -1 into a huge position. The empty span is
    // also what tab 6 yields, so a loop over the result needs no test of its own.
    if (tab < 0 || tab >= kMenuTabCount)
        return {};
    const TabRange r = kTabRanges[size_t(tab)];
    // subspan does not report a range that is too long. The numbers fit because tabRanges counted
    // them on this same table.
    return std::span<const MenuOption>(kOptions).subspan(size_t(r.first), size_t(r.count));
}

// Finds the row of one radio button; a tab below 0 means any tab. Array and index together already
// name a single row, since the two tabs that share OPTQEPWP use different indices, so the tab can
// only narrow the answer. Element 6 of OPTQEPWP is PD - Print Documents for tab 0 or -1, and null
// for tab 11. The result points into the table and is not the caller's to delete.
const MenuOption* findMenuOption(const QString& array, int index, int tab) {
    // The numbers are compared first, so names are compared only on rows where index and tab
    // already agree. The comparison minds the case: optqeprc finds its rows, OPTQEPRC finds none.
    for (const MenuOption& o : kOptions)
        if (o.index == index && (tab < 0 || o.tab == tab) && array == QLatin1String(o.array))
            return &o;
    // An index past an array's rows ends here, such as 6 in OPTQEPSP, whose rows stop at 5. The
    // caller has to test for null before reading the row.
    return nullptr;
}

// Answers by exclusion: the four listed names give false and everything else true. A new array
// thus starts on Enter until its name is put on the list. A name that is no array, or is in the
// wrong case, gives true as well: optqeprc is false, OPTQEPRC true.
bool arrayStartsOnEnter(const QString& array) {
    for (const char* n : kNoEnterArrays)
        if (array == QLatin1String(n))
            return false;
    return true;
}

// The order is not that of the table, where OPTQEPWP turns up third and here last, so match a name
// to its rows by spelling and not by position.
std::span<const char* const> optionArrayNames() { return kArrayNames; }

QString olderProgramFor(int tab, int subTab) {
    // The wildcard is the -1 of the row, not of the caller. Asked for tab 8 with sub-tab -1, the
    // test compares -1 with 0, 1 and 2 and matches none of them.
    for (const OlderProgram& p : kOlderPrograms)
        if (p.tab == tab && (p.subTab < 0 || p.subTab == subTab))
            return QLatin1String(p.program);
    // Reached for tab 6 and for an unlisted sub-tab, such as 2 on tab 0. The caller has to test
    // for an empty string before using the name.
    return {};
}

// Makes hidden radio buttons for the elements first to last, both included. Position k of the
// result is option first + k, so for 6 to 8 there are three buttons and position 0 is option 6; a
// caller with a vector indexed by option number must add first. A last below first gives an empty
// vector. The container owns the buttons as their Qt parent, so the pointers are good only as long
// as it lives.
std::vector<QRadioButton*> makeUnseenOptions(QWidget* container, const QString& array, int first, int last) {
    std::vector<QRadioButton*> made;
    for (int i = first; i <= last; ++i) {
        // The caption is a single blank, since kOptions is not consulted here. Qt lets only one of
        // the radio buttons with the same parent be ticked unless they are put in button groups,
        // so ticking one of these would untick its ungrouped siblings.
        auto* b = new QRadioButton(QStringLiteral(" "), container);
        // Gives names such as OPTQEPAL_3. Each arg call fills the lowest marker left, so the array
        // name must not hold a marker like %1 itself, or the number would land inside the name.
        b->setObjectName(QStringLiteral("%1_%2").arg(array).arg(i));
        // The explicit call matters: a child that has merely not been shown yet appears together
        // with its container, while one hidden by a call stays hidden until it is shown by one.
        b->hide();
        made.push_back(b);
    }
    return made;
}

} // namespace qm
