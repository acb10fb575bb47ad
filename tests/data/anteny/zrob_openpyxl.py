# Made once with /usr/bin/python3 and openpyxl 3.0.9: anteny_openpyxl.xlsx, an operator's table
# in English with the power as ERP in dBm, two bands on one azimuth and an azimuth in degrees and
# minutes; numbers stored as numbers, texts as shared strings.
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Cells"
ws.append(["Operator table, site WAW-0042"])
ws.append([])
ws.append(["Cell", "Azimuth", "Antenna height [m]", "Downtilt", "ERP [dBm]", "Frequency [MHz]",
           "Beamwidth H", "Beamwidth V"])
ws.append(["WAW42A_L8", 40, 30.5, 6, 60, 800, 65, 7.5])
ws.append(["WAW42A_L21", 40, 30.5, 4, 63, 2100, 60, None])
ws.append(["WAW42B_L8", "40°30'", 28, 2, 59.5, 800, None, None])
ws.append(["WAW42C_L8", 359.6, 28, 2, 60, 800, None, None])
wb.save("anteny_openpyxl.xlsx")
