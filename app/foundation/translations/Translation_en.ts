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
<context>
    <name>EngineerSetWidget</name>
    <message>
        <source>Move Distance:</source>
        <translation>Move distance:</translation>
    </message>
    <message>
        <source>Autcal Distance:</source>
        <translation>Actual distance:</translation>
    </message>
    <message>
        <source>AX Mar Off:</source>
        <translation>AX Mar Offset:</translation>
    </message>
    <message>
        <source>Max trp:</source>
        <translation>Max trip:</translation>
    </message>
    <message>
        <source>Retum distance:</source>
        <translation>Return distance:</translation>
    </message>
    <message>
        <source>Board eror:</source>
        <translation>Board error:</translation>
    </message>
    <message>
        <source>Ip address:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>Mac address:</source>
        <translation>MAC address:</translation>
    </message>
    <message>
        <source>MB M Polarity:</source>
        <translation>MB M polarity:</translation>
    </message>
    <message>
        <source>HB M Polarity:</source>
        <translation>HB M polarity:</translation>
    </message>
    <message>
        <source>P Polarity:</source>
        <translation>P polarity:</translation>
    </message>
    <message>
        <source>Auto Compute</source>
        <translation>Calculate gear ratio</translation>
    </message>
    <message>
        <source>Compute gear</source>
        <translation>Calculate gear ratio</translation>
    </message>
    <message>
        <source>Uvcfg</source>
        <translation>UV Cfg</translation>
    </message>
    <message>
        <source>Print to Left Tum on</source>
        <translation>Print to Left Turn on</translation>
    </message>
    <message>
        <source>Print to Right Tum on</source>
        <translation>Print to Right Turn on</translation>
    </message>
    <message>
        <source>Anti collision en</source>
        <translation>Anti collision enable</translation>
    </message>
    <message>
        <source>Print complete task delete from task list</source>
        <translation>Printed tasks will be deleted</translation>
    </message>
</context>
<context>
    <name>EngineerSetWidgetClass</name>
    <message>
        <source>选择板卡:</source>
        <translation>Sel Board:</translation>
    </message>
    <message>
        <source>导出bin</source>
        <translation>Export bin</translation>
    </message>
    <message>
        <source>导入bin</source>
        <translation>lmport bin</translation>
    </message>
    <message>
        <source>导出配置</source>
        <translation>Export config</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>Import config</translation>
    </message>
    <message>
        <source>导出配置包</source>
        <translation>Export pack</translation>
    </message>
    <message>
        <source>导入配置包</source>
        <translation>Import pack</translation>
    </message>
    <message>
        <source>读取板卡</source>
        <translation>Load board</translation>
    </message>
    <message>
        <source>保存波形到Flash</source>
        <translation>Save Wave to Flash</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>电机配置</source>
        <translation>Motor Cfg</translation>
    </message>
    <message>
        <source>清洗配置</source>
        <translation>Clean Cfg</translation>
    </message>
    <message>
        <source>UV配置</source>
        <translation>Uvcfg</translation>
    </message>
    <message>
        <source>喷头配置</source>
        <translation>Head Cfg</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>板卡配置</source>
        <translation>Board Cfg</translation>
    </message>
    <message>
        <source>板卡测试</source>
        <translation>Board Test</translation>
    </message>
    <message>
        <source>软件配置</source>
        <translation>Soft Cfg</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>Vision Info</translation>
    </message>
    <message>
        <source>X 电机</source>
        <translation>X Motor</translation>
    </message>
    <message>
        <source>电机校准</source>
        <translation>Motor Adjust</translation>
    </message>
    <message>
        <source>移动距离:</source>
        <translation>Move Distance:</translation>
    </message>
    <message>
        <source>齿轮比:</source>
        <translation>Gear rate:</translation>
    </message>
    <message>
        <source>实际距离:</source>
        <translation>Autcal Distance:</translation>
    </message>
    <message>
        <source>光栅比:</source>
        <translation>Raster rate:</translation>
    </message>
    <message>
        <source>计算齿轮比</source>
        <translation>Auto Compute</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>X复位</source>
        <translation>X-Reset</translation>
    </message>
    <message>
        <source>测试(单位:脉冲)</source>
        <translation>Test(Uint: pulse)</translation>
    </message>
    <message>
        <source>加速度:</source>
        <translation>Acceleration:</translation>
    </message>
    <message>
        <source>速度:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>距离:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>状态:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>移到终点</source>
        <translation>Move End</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>移到原点</source>
        <translation>Move Orign</translation>
    </message>
    <message>
        <source>运动配置</source>
        <translation>Move config</translation>
    </message>
    <message>
        <source>低速:</source>
        <translation>Slow Speed:</translation>
    </message>
    <message>
        <source>移动速度:</source>
        <translation>Move Speed:</translation>
    </message>
    <message>
        <source>加速范围:</source>
        <translation>Acc range:</translation>
    </message>
    <message>
        <source>中速:</source>
        <translation>Middle Speed:</translation>
    </message>
    <message>
        <source>复位速度:</source>
        <translation>Reset Speed:</translation>
    </message>
    <message>
        <source>边距偏移:</source>
        <translation>Margin offset:</translation>
    </message>
    <message>
        <source>高速:</source>
        <translation>Fast Speed:</translation>
    </message>
    <message>
        <source>回程速度:</source>
        <translation>Return Speed:</translation>
    </message>
    <message>
        <source>AX边距偏移:</source>
        <translation>AX Mar Off:</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>方向极性:</source>
        <translation>Dir polariry:</translation>
    </message>
    <message>
        <source>光栅极性:</source>
        <translation>Raster polarity:</translation>
    </message>
    <message>
        <source>光栅精度:</source>
        <translation>Raster accuracy:</translation>
    </message>
    <message>
        <source>终点限位:</source>
        <translation>End limit:</translation>
    </message>
    <message>
        <source>限位位置:</source>
        <translation>Limit pos:</translation>
    </message>
    <message>
        <source>定位模式:</source>
        <translation>Locate mode:</translation>
    </message>
    <message>
        <source>原点限位:</source>
        <translation>Origin limit:</translation>
    </message>
    <message>
        <source>光栅位置:</source>
        <translation>Raster pos:</translation>
    </message>
    <message>
        <source>最大行程:</source>
        <translation>Max trp:</translation>
    </message>
    <message>
        <source>限位使能:</source>
        <translation>Limit enable:</translation>
    </message>
    <message>
        <source>直流电机P系数:</source>
        <translation>DC motor P coeff:</translation>
    </message>
    <message>
        <source>直流电机I系数:</source>
        <translation>DC motor I coeff:</translation>
    </message>
    <message>
        <source>直流电机D系数:</source>
        <translation>DC motor D coeff:</translation>
    </message>
    <message>
        <source>上电动作(单位:脉冲)</source>
        <translation>Power on(uint: pulse)</translation>
    </message>
    <message>
        <source>动作模式:</source>
        <translation>Action mode:</translation>
    </message>
    <message>
        <source>加速距离:</source>
        <translation>Acc distance:</translation>
    </message>
    <message>
        <source>运行速度:</source>
        <translation>Move speed:</translation>
    </message>
    <message>
        <source>返回距离:</source>
        <translation>Retum distance:</translation>
    </message>
    <message>
        <source>终点距离:</source>
        <translation>End distance:</translation>
    </message>
    <message>
        <source>动作测试</source>
        <translation>Action test</translation>
    </message>
    <message>
        <source>Y 电机</source>
        <translation>Y Motor</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>打印测试文件</source>
        <translation>Print test file</translation>
    </message>
    <message>
        <source>电机补偿</source>
        <translation>Motor Compensation</translation>
    </message>
    <message>
        <source>系数:</source>
        <translation>Coefficient:</translation>
    </message>
    <message>
        <source>边距调整:</source>
        <translation>Margin adjust:</translation>
    </message>
    <message>
        <source>电机位置:</source>
        <translation>Motor pos:</translation>
    </message>
    <message>
        <source>Z 电机</source>
        <translation>Z Motor</translation>
    </message>
    <message>
        <source>电机类型:</source>
        <translation>Motor type:</translation>
    </message>
    <message>
        <source>小车板方向极性:</source>
        <translation>HB dir polarity:</translation>
    </message>
    <message>
        <source>小车板限位使能:</source>
        <translation>HB limit en:</translation>
    </message>
    <message>
        <source>小车板限位位置:</source>
        <translation>HB limt pos:</translation>
    </message>
    <message>
        <source>小车板原点限位:</source>
        <translation>HB XO limt:</translation>
    </message>
    <message>
        <source>小车板终点限位:</source>
        <translation>HB XE limit:</translation>
    </message>
    <message>
        <source>主板方向极性:</source>
        <translation>MB dir polarity:</translation>
    </message>
    <message>
        <source>主板限位使能:</source>
        <translation>MB limt en:</translation>
    </message>
    <message>
        <source>主板限位位置:</source>
        <translation>MB limt pos:</translation>
    </message>
    <message>
        <source>主板原点限位:</source>
        <translation>MB XO limit:</translation>
    </message>
    <message>
        <source>主板终点限位:</source>
        <translation>MB XE limit:</translation>
    </message>
    <message>
        <source>墨栈电机</source>
        <translation>CI Motor</translation>
    </message>
    <message>
        <source>限位选择:</source>
        <translation>Limit sel:</translation>
    </message>
    <message>
        <source>墨栈类型:</source>
        <translation>Inkstack type:</translation>
    </message>
    <message>
        <source>检测距离:</source>
        <translation>Detection dist:</translation>
    </message>
    <message>
        <source>刮片电机</source>
        <translation>SI Motor</translation>
    </message>
    <message>
        <source>刮片类型:</source>
        <translation>SI type:</translation>
    </message>
    <message>
        <source>波形选择:</source>
        <translation>Wave Select:</translation>
    </message>
    <message>
        <source>电压:</source>
        <translation>Voltage:</translation>
    </message>
    <message>
        <source>基础配置</source>
        <translation>Base config</translation>
    </message>
    <message>
        <source>抽废墨时间:</source>
        <translation>Pump wast time:</translation>
    </message>
    <message>
        <source>抽墨等待时间:</source>
        <translation>Pump wait time:</translation>
    </message>
    <message>
        <source>抽墨时间:</source>
        <translation>Pump time:</translation>
    </message>
    <message>
        <source>清洗闪喷时间:</source>
        <translation>Clean flash time:</translation>
    </message>
    <message>
        <source>清洗闪喷频率:</source>
        <translation>Clean flash freq:</translation>
    </message>
    <message>
        <source>清洗闪喷间隔:</source>
        <translation>Clean flash gap:</translation>
    </message>
    <message>
        <source>X电机</source>
        <translation>X-Motor</translation>
    </message>
    <message>
        <source>闪喷位置:</source>
        <translation>Flash pos:</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>保湿位置:</source>
        <translation>Protect pos:</translation>
    </message>
    <message>
        <source>刮墨X位置1:</source>
        <translation>Scrap x pos 1:</translation>
    </message>
    <message>
        <source>刮墨X位置2:</source>
        <translation>Scrap x pos 2:</translation>
    </message>
    <message>
        <source>刮墨X位置3:</source>
        <translation>Scrap xpos 3:</translation>
    </message>
    <message>
        <source>刮墨X位置4:</source>
        <translation>Scrap x pos 4:</translation>
    </message>
    <message>
        <source>刮墨X位置5:</source>
        <translation>Scrap xpos 5:</translation>
    </message>
    <message>
        <source>Z电机</source>
        <translation>Z-Motor</translation>
    </message>
    <message>
        <source>闪喷高度:</source>
        <translation>Flash height:</translation>
    </message>
    <message>
        <source>抽墨高度:</source>
        <translation>Pump height:</translation>
    </message>
    <message>
        <source>刮墨高度:</source>
        <translation>Scrap ink height:</translation>
    </message>
    <message>
        <source>保湿高度:</source>
        <translation>Protect height:</translation>
    </message>
    <message>
        <source>刮片位置1:</source>
        <translation>Scrap pos 1:</translation>
    </message>
    <message>
        <source>刮片位置2:</source>
        <translation>Scrap pos 2:</translation>
    </message>
    <message>
        <source>刮片位置3:</source>
        <translation>Scrap pos 3:</translation>
    </message>
    <message>
        <source>刮片位置4:</source>
        <translation>Scrap pos 4:</translation>
    </message>
    <message>
        <source>刮片位置5:</source>
        <translation>Scrap pos 5:</translation>
    </message>
    <message>
        <source>UV使能</source>
        <translation>UV Enable</translation>
    </message>
    <message>
        <source>左灯:</source>
        <translation>Left lamp:</translation>
    </message>
    <message>
        <source>向左打印开灯</source>
        <translation>Print to Left Tum on</translation>
    </message>
    <message>
        <source>向右打印开灯</source>
        <translation>Print to Right Tum on</translation>
    </message>
    <message>
        <source>右灯:</source>
        <translation>Right lamp:</translation>
    </message>
    <message>
        <source>UV左灯距离:</source>
        <translation>UV left distance:</translation>
    </message>
    <message>
        <source>确认位置</source>
        <translation>Confirm location</translation>
    </message>
    <message>
        <source>两灯间距:</source>
        <translation>Between distance:</translation>
    </message>
    <message>
        <source>图像增加距离:</source>
        <translation>lmage add distance:</translation>
    </message>
    <message>
        <source>提前开灯距离:</source>
        <translation>Before OpenUV distance:</translation>
    </message>
    <message>
        <source>照射模式:</source>
        <translation>Irradiation modes:</translation>
    </message>
    <message>
        <source>UV测试:</source>
        <translation>Test UV:</translation>
    </message>
    <message>
        <source>左灯</source>
        <translation>Left lamp</translation>
    </message>
    <message>
        <source>右灯</source>
        <translation>Right lamp</translation>
    </message>
    <message>
        <source>测试文件</source>
        <translation>Test file</translation>
    </message>
    <message>
        <source>动作:</source>
        <translation>Action:</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>进料</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>退料</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>寄存器地址:</source>
        <translation>Reg Address:</translation>
    </message>
    <message>
        <source>双寄存器</source>
        <translation>Two register</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>闪喷测试</source>
        <translation>Flash Test</translation>
    </message>
    <message>
        <source>数据:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>速度测试</source>
        <translation>Speed Test</translation>
    </message>
    <message>
        <source>开始测试</source>
        <translation>Start Test</translation>
    </message>
    <message>
        <source>总包数:</source>
        <translation>Pack total:</translation>
    </message>
    <message>
        <source>板卡错误:</source>
        <translation>Board eror:</translation>
    </message>
    <message>
        <source>DDR错误:</source>
        <translation>DDR error:</translation>
    </message>
    <message>
        <source>光纤错误:</source>
        <translation>Fibre error:</translation>
    </message>
    <message>
        <source>板卡IO测试</source>
        <translation>Board IO test</translation>
    </message>
    <message>
        <source>24V输出</source>
        <translation>24V out</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>off</translation>
    </message>
    <message>
        <source>5V输出</source>
        <translation>5V out</translation>
    </message>
    <message>
        <source>主板电平</source>
        <translation>Main board level</translation>
    </message>
    <message>
        <source>小车板电平</source>
        <translation>Head board leve</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>bin文件</source>
        <translation>bin File</translation>
    </message>
    <message>
        <source>设备:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>主板升级</source>
        <translation>Main Board Update</translation>
    </message>
    <message>
        <source>小车板升级</source>
        <translation>Head Board Update</translation>
    </message>
    <message>
        <source>停止升级</source>
        <translation>Stop Board Update</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>连接状态:</source>
        <translation>Connected:</translation>
    </message>
    <message>
        <source>主板:</source>
        <translation>Main board:</translation>
    </message>
    <message>
        <source>主板ID:</source>
        <translation>Main board ID:</translation>
    </message>
    <message>
        <source>主板类型:</source>
        <translation>Main Bord Type:</translation>
    </message>
    <message>
        <source>主板逻辑版本:</source>
        <translation>Main logic:</translation>
    </message>
    <message>
        <source>小车板ID:</source>
        <translation>Head ID:</translation>
    </message>
    <message>
        <source>小车板类型:</source>
        <translation>Head Type:</translation>
    </message>
    <message>
        <source>小车板逻辑版本:</source>
        <translation>Head logic:</translation>
    </message>
    <message>
        <source>小车板:</source>
        <translation>Head board:</translation>
    </message>
    <message>
        <source>公司代码:</source>
        <translation>Company Code:</translation>
    </message>
    <message>
        <source>软件版本:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>IP地址:</source>
        <translation>Ip address:</translation>
    </message>
    <message>
        <source>MAC地址:</source>
        <translation>Mac address:</translation>
    </message>
    <message>
        <source>上电模式:</source>
        <translation>Power on mode:</translation>
    </message>
    <message>
        <source>X原点位置:</source>
        <translation>XOrign pos:</translation>
    </message>
    <message>
        <source>光栅:</source>
        <translation>Raster:</translation>
    </message>
    <message>
        <source>模数:</source>
        <translation>Modulus:</translation>
    </message>
    <message>
        <source>闪喷开关:</source>
        <translation>Flash switch:</translation>
    </message>
    <message>
        <source>闪喷频率(hz):</source>
        <translation>Flash(hz):</translation>
    </message>
    <message>
        <source>面板方向:</source>
        <translation>Panel direction:</translation>
    </message>
    <message>
        <source>面板类型:</source>
        <translation>Plan type:</translation>
    </message>
    <message>
        <source>面板语言:</source>
        <translation>Plan language:</translation>
    </message>
    <message>
        <source>脱机自动清洗:</source>
        <translation>Offline auto cleaning:</translation>
    </message>
    <message>
        <source>其他配置</source>
        <translation>Other config</translation>
    </message>
    <message>
        <source>主板M极性:</source>
        <translation>MB M Polarity:</translation>
    </message>
    <message>
        <source>小车板M极性:</source>
        <translation>HB M Polarity:</translation>
    </message>
    <message>
        <source>安全瓶极性:</source>
        <translation>Safety bottle polarity:</translation>
    </message>
    <message>
        <source>P极性:</source>
        <translation>P Polarity:</translation>
    </message>
    <message>
        <source>供墨模式:</source>
        <translation>Feed ink mode:</translation>
    </message>
    <message>
        <source>墨水极性:</source>
        <translation>Ink polarity:</translation>
    </message>
    <message>
        <source>循环供墨:</source>
        <translation>Loop feed ink:</translation>
    </message>
    <message>
        <source>光纤数量:</source>
        <translation>Optical fiber cnt:</translation>
    </message>
    <message>
        <source>防撞使能</source>
        <translation>Anti collision en</translation>
    </message>
    <message>
        <source>备份板卡参数</source>
        <translation>Backup board</translation>
    </message>
    <message>
        <source>恢复板卡参数</source>
        <translation>Restore board</translation>
    </message>
    <message>
        <source>白墨搅拌</source>
        <translation>White ink mix</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>搅拌时间:</source>
        <translation>Mix time:</translation>
    </message>
    <message>
        <source>间隔时间:</source>
        <translation>Space time:</translation>
    </message>
    <message>
        <source>白墨循环</source>
        <translation>White ink loop</translation>
    </message>
    <message>
        <source>循环时间:</source>
        <translation>Loop time:</translation>
    </message>
    <message>
        <source>喷头加热</source>
        <translation>Heating nozzle</translation>
    </message>
    <message>
        <source>温度:</source>
        <translation>Temperature:</translation>
    </message>
    <message>
        <source>闪喷</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>打印前闪喷</source>
        <translation>Before print flash</translation>
    </message>
    <message>
        <source>闪喷次数:</source>
        <translation>Flash count:</translation>
    </message>
    <message>
        <source>闪喷时间:</source>
        <translation>Flash time:</translation>
    </message>
    <message>
        <source>闪喷间隔:</source>
        <translation>Flash space:</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>阵列打印使能</source>
        <translation>Array print enable</translation>
    </message>
    <message>
        <source>检纸使能</source>
        <translation>Check paper enable</translation>
    </message>
    <message>
        <source>打印结束X复位</source>
        <translation>Print end X reset</translation>
    </message>
    <message>
        <source>打印完成的任务从列表删除</source>
        <translation>Print complete task delete from task list</translation>
    </message>
    <message>
        <source>打印等待Y电机</source>
        <translation>Print wait for Y motor</translation>
    </message>
    <message>
        <source>双向校正:</source>
        <translation>DbDir Rectify:</translation>
    </message>
    <message>
        <source>加热端口:</source>
        <translation>Heat Port:</translation>
    </message>
    <message>
        <source>皮肤类型:</source>
        <translation>Skin type:</translation>
    </message>
    <message>
        <source>语言选择:</source>
        <translation>Language select:</translation>
    </message>
    <message>
        <source>导出TS</source>
        <translation>Export TS</translation>
    </message>
    <message>
        <source>参数配置:</source>
        <translation>Param config:</translation>
    </message>
    <message>
        <source>保存到板卡</source>
        <translation>Save bord</translation>
    </message>
    <message>
        <source>清洗配置:</source>
        <translation>Clean config:</translation>
    </message>
    <message>
        <source>测试图</source>
        <translation>Test lmage</translation>
    </message>
    <message>
        <source>测试图出墨使能</source>
        <translation>Test image ink out enable</translation>
    </message>
    <message>
        <source>打印前打测试图</source>
        <translation>Test lmage Enable Before Print</translation>
    </message>
    <message>
        <source>测试图缩小使能</source>
        <translation>Test lmage shrink enable</translation>
    </message>
    <message>
        <source>状态图色块使能</source>
        <translation>State diagram color block enable</translation>
    </message>
    <message>
        <source>软件</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>预览大小:</source>
        <translation>Preview Size:</translation>
    </message>
    <message>
        <source>关闭提醒:</source>
        <translation>Close Reminders:</translation>
    </message>
    <message>
        <source>开机自启:</source>
        <translation>Auto Run:</translation>
    </message>
    <message>
        <source>加载配置方式:</source>
        <translation>Load Config Mode:</translation>
    </message>
    <message>
        <source>清洗对话框:</source>
        <translation>Clena dialog:</translation>
    </message>
    <message>
        <source>打印墙图标:</source>
        <translation>Print wall icon:</translation>
    </message>
    <message>
        <source>RIP排版</source>
        <translation>Rip layout</translation>
    </message>
    <message>
        <source>配置显示</source>
        <translation>Config show</translation>
    </message>
    <message>
        <source>软件字体:</source>
        <translation>Software font:</translation>
    </message>
    <message>
        <source>记住任务:</source>
        <translation>Remember tasks:</translation>
    </message>
    <message>
        <source>WebSocket客户端</source>
        <translation>WebSocket Client</translation>
    </message>
    <message>
        <source>客户端显示:</source>
        <translation>Client show:</translation>
    </message>
    <message>
        <source>客户端使能:</source>
        <translation>Client enable:</translation>
    </message>
    <message>
        <source>心跳:</source>
        <translation>Heartbeat:</translation>
    </message>
    <message>
        <source>服务器地址:</source>
        <translation>Server addr:</translation>
    </message>
    <message>
        <source>WebSocket服务端</source>
        <translation>WebSocket Server</translation>
    </message>
    <message>
        <source>服务端显示:</source>
        <translation>Server show:</translation>
    </message>
    <message>
        <source>服务端使能:</source>
        <translation>Server enable:</translation>
    </message>
    <message>
        <source>服务端端口:</source>
        <translation>Server port:</translation>
    </message>
    <message>
        <source>打印日志</source>
        <translation>Print log</translation>
    </message>
    <message>
        <source>日志模式:</source>
        <translation>Log mode:</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>面积统计:</source>
        <translation>Area Count:</translation>
    </message>
</context>
</TS>
