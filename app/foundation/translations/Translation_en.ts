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
</TS>
