<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The program has already been run!</source>
        <translation>程序已经在运行！</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Logger create failed.</source>
        <translation>日志创建失败。</translation>
    </message>
    <message>
        <source>The built-in default configuration could not be installed. The program stops.</source>
        <translation>无法安装内置默认配置，程序停止。</translation>
    </message>
</context>
<context>
    <name>AppCenterConfig</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error : Core file missing!</source>
        <translation>错误：核心文件丢失！</translation>
    </message>
    <message>
        <source>Error : Core file read only!</source>
        <translation>错误：核心文件只读！</translation>
    </message>
</context>
<context>
    <name>AppUiConfig</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error : Failed to write Ui config file!</source>
        <translation>错误：界面配置文件写入失败！</translation>
    </message>
    <message>
        <source>Error : Failed to create Ui config file!</source>
        <translation>错误：界面配置文件创建失败！</translation>
    </message>
</context>
<context>
    <name>TLDialog</name>
    <message>
        <source>Up</source>
        <translation>上升</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下降</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TLErrorMsgWork</name>
    <message>
        <source>Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raster error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waste ink full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print stop crash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StartImage() Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print speed exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print width exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print stop lack paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InkStack or Z moto error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print stop but enough column</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
