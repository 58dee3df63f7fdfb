<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>information</source>
        <translation>information</translation>
    </message>
    <message>
        <source>The program has already been run!</source>
        <translation>The program has already been run!</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Logger create failed.</source>
        <translation>Logger create failed.</translation>
    </message>
    <message>
        <source>The built-in default configuration could not be installed. The program stops.</source>
        <translation>The built-in default configuration could not be installed. The program stops.</translation>
    </message>
</context>
<context>
    <name>AppCenterConfig</name>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Error : Core file missing!</source>
        <translation>Error : Core file missing!</translation>
    </message>
    <message>
        <source>Error : Core file read only!</source>
        <translation>Error : Core file read only!</translation>
    </message>
</context>
<context>
    <name>AppUiConfig</name>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Error : Failed to write Ui config file!</source>
        <translation>Error : Failed to write Ui config file!</translation>
    </message>
    <message>
        <source>Error : Failed to create Ui config file!</source>
        <translation>Error : Failed to create Ui config file!</translation>
    </message>
</context>
<context>
    <name>TLDialog</name>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TLErrorMsgWork</name>
    <message>
        <source>Questions</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Raster error</source>
        <translation>Raster error</translation>
    </message>
    <message>
        <source>Waste ink full</source>
        <translation>Waste ink full</translation>
    </message>
    <message>
        <source>Print stop crash</source>
        <translation>Print stop crash</translation>
    </message>
    <message>
        <source>StartImage() Error</source>
        <translation>StartImage() Error</translation>
    </message>
    <message>
        <source>Print speed exceeded</source>
        <translation>Print speed exceeded</translation>
    </message>
    <message>
        <source>Print width exceeded</source>
        <translation>Print width exceeded</translation>
    </message>
    <message>
        <source>Print stop lack paper</source>
        <translation>Print stop lack paper</translation>
    </message>
    <message>
        <source>Communication disconnect</source>
        <translation>Communication disconnect</translation>
    </message>
    <message>
        <source>InkStack or Z moto error</source>
        <translation>InkStack or Z moto error</translation>
    </message>
    <message>
        <source>Print stop but enough column</source>
        <translation>Print stop but enough column</translation>
    </message>
</context>
</TS>
