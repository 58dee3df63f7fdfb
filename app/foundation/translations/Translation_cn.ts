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
<context>
    <name>EngineerSetWidget</name>
    <message>
        <source>Sel Board:</source>
        <translation>选择板卡:</translation>
    </message>
    <message>
        <source>Move Distance:</source>
        <translation>移动距离:</translation>
    </message>
    <message>
        <source>Gear rate:</source>
        <translation>齿轮比:</translation>
    </message>
    <message>
        <source>Autcal Distance:</source>
        <translation>实际距离:</translation>
    </message>
    <message>
        <source>Raster rate:</source>
        <translation>光栅比:</translation>
    </message>
    <message>
        <source>Acceleration:</source>
        <translation>加速度:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>距离:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Slow Speed:</source>
        <translation>低速:</translation>
    </message>
    <message>
        <source>Move Speed:</source>
        <translation>移动速度:</translation>
    </message>
    <message>
        <source>Acc range:</source>
        <translation>加速范围:</translation>
    </message>
    <message>
        <source>Middle Speed:</source>
        <translation>中速:</translation>
    </message>
    <message>
        <source>Reset Speed:</source>
        <translation>复位速度:</translation>
    </message>
    <message>
        <source>Margin offset:</source>
        <translation>边距偏移:</translation>
    </message>
    <message>
        <source>Fast Speed:</source>
        <translation>高速:</translation>
    </message>
    <message>
        <source>Return Speed:</source>
        <translation>回程速度:</translation>
    </message>
    <message>
        <source>AX Mar Off:</source>
        <translation>AX边距偏移:</translation>
    </message>
    <message>
        <source>Dir polariry:</source>
        <translation>方向极性:</translation>
    </message>
    <message>
        <source>Raster polarity:</source>
        <translation>光栅极性:</translation>
    </message>
    <message>
        <source>Raster accuracy:</source>
        <translation>光栅精度:</translation>
    </message>
    <message>
        <source>End limit:</source>
        <translation>终点限位:</translation>
    </message>
    <message>
        <source>Limit pos:</source>
        <translation>限位位置:</translation>
    </message>
    <message>
        <source>Locate mode:</source>
        <translation>定位模式:</translation>
    </message>
    <message>
        <source>Origin limit:</source>
        <translation>原点限位:</translation>
    </message>
    <message>
        <source>Raster pos:</source>
        <translation>光栅位置:</translation>
    </message>
    <message>
        <source>Max trp:</source>
        <translation>最大行程:</translation>
    </message>
    <message>
        <source>Limit enable:</source>
        <translation>限位使能:</translation>
    </message>
    <message>
        <source>DC motor P coeff:</source>
        <translation>直流电机P系数:</translation>
    </message>
    <message>
        <source>DC motor I coeff:</source>
        <translation>直流电机I系数:</translation>
    </message>
    <message>
        <source>DC motor D coeff:</source>
        <translation>直流电机D系数:</translation>
    </message>
    <message>
        <source>Action mode:</source>
        <translation>动作模式:</translation>
    </message>
    <message>
        <source>Acc distance:</source>
        <translation>加速距离:</translation>
    </message>
    <message>
        <source>Move speed:</source>
        <translation>运行速度:</translation>
    </message>
    <message>
        <source>Retum distance:</source>
        <translation>返回距离:</translation>
    </message>
    <message>
        <source>End distance:</source>
        <translation>终点距离:</translation>
    </message>
    <message>
        <source>Move distance:</source>
        <translation>移动距离:</translation>
    </message>
    <message>
        <source>Actual distance:</source>
        <translation>实际距离:</translation>
    </message>
    <message>
        <source>Coefficient:</source>
        <translation>系数:</translation>
    </message>
    <message>
        <source>Margin adjust:</source>
        <translation>边距调整:</translation>
    </message>
    <message>
        <source>Motor pos:</source>
        <translation>电机位置:</translation>
    </message>
    <message>
        <source>Motor type:</source>
        <translation>电机类型:</translation>
    </message>
    <message>
        <source>HB dir polarity:</source>
        <translation>小车板方向极性:</translation>
    </message>
    <message>
        <source>HB limit en:</source>
        <translation>小车板限位使能:</translation>
    </message>
    <message>
        <source>HB limt pos:</source>
        <translation>小车板限位位置:</translation>
    </message>
    <message>
        <source>HB XO limt:</source>
        <translation>小车板原点限位:</translation>
    </message>
    <message>
        <source>HB XE limit:</source>
        <translation>小车板终点限位:</translation>
    </message>
    <message>
        <source>MB dir polarity:</source>
        <translation>主板方向极性:</translation>
    </message>
    <message>
        <source>MB limt en:</source>
        <translation>主板限位使能:</translation>
    </message>
    <message>
        <source>MB limt pos:</source>
        <translation>主板限位位置:</translation>
    </message>
    <message>
        <source>MB XO limit:</source>
        <translation>主板原点限位:</translation>
    </message>
    <message>
        <source>MB XE limit:</source>
        <translation>主板终点限位:</translation>
    </message>
    <message>
        <source>Limit sel:</source>
        <translation>限位选择:</translation>
    </message>
    <message>
        <source>Inkstack type:</source>
        <translation>墨栈类型:</translation>
    </message>
    <message>
        <source>Detection dist:</source>
        <translation>检测距离:</translation>
    </message>
    <message>
        <source>SI type:</source>
        <translation>刮片类型:</translation>
    </message>
    <message>
        <source>Wave Select:</source>
        <translation>波形选择:</translation>
    </message>
    <message>
        <source>Voltage:</source>
        <translation>电压:</translation>
    </message>
    <message>
        <source>Pump wast time:</source>
        <translation>抽废墨时间:</translation>
    </message>
    <message>
        <source>Pump wait time:</source>
        <translation>抽墨等待时间:</translation>
    </message>
    <message>
        <source>Pump time:</source>
        <translation>抽墨时间:</translation>
    </message>
    <message>
        <source>Clean flash time:</source>
        <translation>清洗闪喷时间:</translation>
    </message>
    <message>
        <source>Clean flash freq:</source>
        <translation>清洗闪喷频率:</translation>
    </message>
    <message>
        <source>Clean flash gap:</source>
        <translation>清洗闪喷间隔:</translation>
    </message>
    <message>
        <source>Flash pos:</source>
        <translation>闪喷位置:</translation>
    </message>
    <message>
        <source>Protect pos:</source>
        <translation>保湿位置:</translation>
    </message>
    <message>
        <source>Scrap x pos 1:</source>
        <translation>刮墨X位置1:</translation>
    </message>
    <message>
        <source>Scrap x pos 2:</source>
        <translation>刮墨X位置2:</translation>
    </message>
    <message>
        <source>Scrap xpos 3:</source>
        <translation>刮墨X位置3:</translation>
    </message>
    <message>
        <source>Scrap x pos 4:</source>
        <translation>刮墨X位置4:</translation>
    </message>
    <message>
        <source>Scrap xpos 5:</source>
        <translation>刮墨X位置5:</translation>
    </message>
    <message>
        <source>Flash height:</source>
        <translation>闪喷高度:</translation>
    </message>
    <message>
        <source>Pump height:</source>
        <translation>抽墨高度:</translation>
    </message>
    <message>
        <source>Scrap ink height:</source>
        <translation>刮墨高度:</translation>
    </message>
    <message>
        <source>Protect height:</source>
        <translation>保湿高度:</translation>
    </message>
    <message>
        <source>Scrap pos 1:</source>
        <translation>刮片位置1:</translation>
    </message>
    <message>
        <source>Scrap pos 2:</source>
        <translation>刮片位置2:</translation>
    </message>
    <message>
        <source>Scrap pos 3:</source>
        <translation>刮片位置3:</translation>
    </message>
    <message>
        <source>Scrap pos 4:</source>
        <translation>刮片位置4:</translation>
    </message>
    <message>
        <source>Scrap pos 5:</source>
        <translation>刮片位置5:</translation>
    </message>
    <message>
        <source>Left lamp:</source>
        <translation>左灯:</translation>
    </message>
    <message>
        <source>Right lamp:</source>
        <translation>右灯:</translation>
    </message>
    <message>
        <source>UV left distance:</source>
        <translation>UV左灯距离:</translation>
    </message>
    <message>
        <source>Between distance:</source>
        <translation>两灯间距:</translation>
    </message>
    <message>
        <source>lmage add distance:</source>
        <translation>图像增加距离:</translation>
    </message>
    <message>
        <source>Before OpenUV distance:</source>
        <translation>提前开灯距离:</translation>
    </message>
    <message>
        <source>Irradiation modes:</source>
        <translation>照射模式:</translation>
    </message>
    <message>
        <source>Test UV:</source>
        <translation>UV测试:</translation>
    </message>
    <message>
        <source>Action:</source>
        <translation>动作:</translation>
    </message>
    <message>
        <source>Reg Address:</source>
        <translation>寄存器地址:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>数据:</translation>
    </message>
    <message>
        <source>Pack total:</source>
        <translation>总包数:</translation>
    </message>
    <message>
        <source>Board eror:</source>
        <translation>板卡错误:</translation>
    </message>
    <message>
        <source>DDR error:</source>
        <translation>DDR错误:</translation>
    </message>
    <message>
        <source>Fibre error:</source>
        <translation>光纤错误:</translation>
    </message>
    <message>
        <source>24V out</source>
        <translation>24V输出</translation>
    </message>
    <message>
        <source>5V out</source>
        <translation>5V输出</translation>
    </message>
    <message>
        <source>Main board level</source>
        <translation>主板电平</translation>
    </message>
    <message>
        <source>Head board leve</source>
        <translation>小车板电平</translation>
    </message>
    <message>
        <source>bin File</source>
        <translation>bin文件</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>设备:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>Connected:</source>
        <translation>连接状态:</translation>
    </message>
    <message>
        <source>Main board:</source>
        <translation>主板:</translation>
    </message>
    <message>
        <source>Main board ID:</source>
        <translation>主板ID:</translation>
    </message>
    <message>
        <source>Main Bord Type:</source>
        <translation>主板类型:</translation>
    </message>
    <message>
        <source>Main logic:</source>
        <translation>主板逻辑版本:</translation>
    </message>
    <message>
        <source>Head ID:</source>
        <translation>小车板ID:</translation>
    </message>
    <message>
        <source>Head Type:</source>
        <translation>小车板类型:</translation>
    </message>
    <message>
        <source>Head logic:</source>
        <translation>小车板逻辑版本:</translation>
    </message>
    <message>
        <source>Head board:</source>
        <translation>小车板:</translation>
    </message>
    <message>
        <source>Company Code:</source>
        <translation>公司代码:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>软件版本:</translation>
    </message>
    <message>
        <source>Ip address:</source>
        <translation>IP地址:</translation>
    </message>
    <message>
        <source>Mac address:</source>
        <translation>MAC地址:</translation>
    </message>
    <message>
        <source>Power on mode:</source>
        <translation>上电模式:</translation>
    </message>
    <message>
        <source>XOrign pos:</source>
        <translation>X原点位置:</translation>
    </message>
    <message>
        <source>Raster:</source>
        <translation>光栅:</translation>
    </message>
    <message>
        <source>Modulus:</source>
        <translation>模数:</translation>
    </message>
    <message>
        <source>Flash switch:</source>
        <translation>闪喷开关:</translation>
    </message>
    <message>
        <source>Flash(hz):</source>
        <translation>闪喷频率(hz):</translation>
    </message>
    <message>
        <source>Panel direction:</source>
        <translation>面板方向:</translation>
    </message>
    <message>
        <source>Plan type:</source>
        <translation>面板类型:</translation>
    </message>
    <message>
        <source>Plan language:</source>
        <translation>面板语言:</translation>
    </message>
    <message>
        <source>Offline auto cleaning:</source>
        <translation>脱机自动清洗:</translation>
    </message>
    <message>
        <source>MB M Polarity:</source>
        <translation>主板M极性:</translation>
    </message>
    <message>
        <source>HB M Polarity:</source>
        <translation>小车板M极性:</translation>
    </message>
    <message>
        <source>Safety bottle polarity:</source>
        <translation>安全瓶极性:</translation>
    </message>
    <message>
        <source>P Polarity:</source>
        <translation>P极性:</translation>
    </message>
    <message>
        <source>Feed ink mode:</source>
        <translation>供墨模式:</translation>
    </message>
    <message>
        <source>Ink polarity:</source>
        <translation>墨水极性:</translation>
    </message>
    <message>
        <source>Loop feed ink:</source>
        <translation>循环供墨:</translation>
    </message>
    <message>
        <source>Optical fiber cnt:</source>
        <translation>光纤数量:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>Mix time:</source>
        <translation>搅拌时间:</translation>
    </message>
    <message>
        <source>Space time:</source>
        <translation>间隔时间:</translation>
    </message>
    <message>
        <source>Loop time:</source>
        <translation>循环时间:</translation>
    </message>
    <message>
        <source>Temperature:</source>
        <translation>温度:</translation>
    </message>
    <message>
        <source>Flash count:</source>
        <translation>闪喷次数:</translation>
    </message>
    <message>
        <source>Flash time:</source>
        <translation>闪喷时间:</translation>
    </message>
    <message>
        <source>Flash space:</source>
        <translation>闪喷间隔:</translation>
    </message>
    <message>
        <source>DbDir Rectify:</source>
        <translation>双向校正:</translation>
    </message>
    <message>
        <source>Heat Port:</source>
        <translation>加热端口:</translation>
    </message>
    <message>
        <source>Skin type:</source>
        <translation>皮肤类型:</translation>
    </message>
    <message>
        <source>Language select:</source>
        <translation>语言选择:</translation>
    </message>
    <message>
        <source>Param config:</source>
        <translation>参数配置:</translation>
    </message>
    <message>
        <source>Clean config:</source>
        <translation>清洗配置:</translation>
    </message>
    <message>
        <source>Preview Size:</source>
        <translation>预览大小:</translation>
    </message>
    <message>
        <source>Close Reminders:</source>
        <translation>关闭提醒:</translation>
    </message>
    <message>
        <source>Auto Run:</source>
        <translation>开机自启:</translation>
    </message>
    <message>
        <source>Load Config Mode:</source>
        <translation>加载配置方式:</translation>
    </message>
    <message>
        <source>Clena dialog:</source>
        <translation>清洗对话框:</translation>
    </message>
    <message>
        <source>Print wall icon:</source>
        <translation>打印墙图标:</translation>
    </message>
    <message>
        <source>Rip layout</source>
        <translation>RIP排版</translation>
    </message>
    <message>
        <source>Config show</source>
        <translation>配置显示</translation>
    </message>
    <message>
        <source>Software font:</source>
        <translation>软件字体:</translation>
    </message>
    <message>
        <source>Remember tasks:</source>
        <translation>记住任务:</translation>
    </message>
    <message>
        <source>Client show:</source>
        <translation>客户端显示:</translation>
    </message>
    <message>
        <source>Client enable:</source>
        <translation>客户端使能:</translation>
    </message>
    <message>
        <source>Heartbeat:</source>
        <translation>心跳:</translation>
    </message>
    <message>
        <source>Server addr:</source>
        <translation>服务器地址:</translation>
    </message>
    <message>
        <source>Server show:</source>
        <translation>服务端显示:</translation>
    </message>
    <message>
        <source>Server enable:</source>
        <translation>服务端使能:</translation>
    </message>
    <message>
        <source>Server port:</source>
        <translation>服务端端口:</translation>
    </message>
    <message>
        <source>Log mode:</source>
        <translation>日志模式:</translation>
    </message>
    <message>
        <source>Area Count:</source>
        <translation>面积统计:</translation>
    </message>
    <message>
        <source>Export bin</source>
        <translation>导出bin</translation>
    </message>
    <message>
        <source>lmport bin</source>
        <translation>导入bin</translation>
    </message>
    <message>
        <source>Export config</source>
        <translation>导出配置</translation>
    </message>
    <message>
        <source>Import config</source>
        <translation>导入配置</translation>
    </message>
    <message>
        <source>Export pack</source>
        <translation>导出配置包</translation>
    </message>
    <message>
        <source>Import pack</source>
        <translation>导入配置包</translation>
    </message>
    <message>
        <source>Load board</source>
        <translation>读取板卡</translation>
    </message>
    <message>
        <source>Save Wave to Flash</source>
        <translation>保存波形到Flash</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Auto Compute</source>
        <translation>计算齿轮比</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>X-Reset</source>
        <translation>X复位</translation>
    </message>
    <message>
        <source>Move End</source>
        <translation>移到终点</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Move Orign</source>
        <translation>移到原点</translation>
    </message>
    <message>
        <source>Action test</source>
        <translation>动作测试</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Print test file</source>
        <translation>打印测试文件</translation>
    </message>
    <message>
        <source>Compute gear</source>
        <translation>计算齿轮比</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Confirm location</source>
        <translation>确认位置</translation>
    </message>
    <message>
        <source>Left lamp</source>
        <translation>左灯</translation>
    </message>
    <message>
        <source>Right lamp</source>
        <translation>右灯</translation>
    </message>
    <message>
        <source>Test file</source>
        <translation>测试文件</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Feed</source>
        <translation>进料</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>退料</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Flash Test</source>
        <translation>闪喷测试</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Main Board Update</source>
        <translation>主板升级</translation>
    </message>
    <message>
        <source>Head Board Update</source>
        <translation>小车板升级</translation>
    </message>
    <message>
        <source>Stop Board Update</source>
        <translation>停止升级</translation>
    </message>
    <message>
        <source>Backup board</source>
        <translation>备份板卡参数</translation>
    </message>
    <message>
        <source>Restore board</source>
        <translation>恢复板卡参数</translation>
    </message>
    <message>
        <source>Export TS</source>
        <translation>导出TS</translation>
    </message>
    <message>
        <source>Save bord</source>
        <translation>保存到板卡</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Motor Cfg</source>
        <translation>电机配置</translation>
    </message>
    <message>
        <source>Clean Cfg</source>
        <translation>清洗配置</translation>
    </message>
    <message>
        <source>Uvcfg</source>
        <translation>UV配置</translation>
    </message>
    <message>
        <source>Head Cfg</source>
        <translation>喷头配置</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>Board Cfg</source>
        <translation>板卡配置</translation>
    </message>
    <message>
        <source>Board Test</source>
        <translation>板卡测试</translation>
    </message>
    <message>
        <source>Soft Cfg</source>
        <translation>软件配置</translation>
    </message>
    <message>
        <source>Vision Info</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>Print to Left Tum on</source>
        <translation>向左打印开灯</translation>
    </message>
    <message>
        <source>Print to Right Tum on</source>
        <translation>向右打印开灯</translation>
    </message>
    <message>
        <source>Two register</source>
        <translation>双寄存器</translation>
    </message>
    <message>
        <source>Anti collision en</source>
        <translation>防撞使能</translation>
    </message>
    <message>
        <source>Before print flash</source>
        <translation>打印前闪喷</translation>
    </message>
    <message>
        <source>Array print enable</source>
        <translation>阵列打印使能</translation>
    </message>
    <message>
        <source>Check paper enable</source>
        <translation>检纸使能</translation>
    </message>
    <message>
        <source>Print end X reset</source>
        <translation>打印结束X复位</translation>
    </message>
    <message>
        <source>Print complete task delete from task list</source>
        <translation>打印完成的任务从列表删除</translation>
    </message>
    <message>
        <source>Print wait for Y motor</source>
        <translation>打印等待Y电机</translation>
    </message>
    <message>
        <source>Test lmage Enable Before Print</source>
        <translation>打印前打测试图</translation>
    </message>
    <message>
        <source>Test lmage shrink enable</source>
        <translation>测试图缩小使能</translation>
    </message>
    <message>
        <source>State diagram color block enable</source>
        <translation>状态图色块使能</translation>
    </message>
    <message>
        <source>Motor Adjust</source>
        <translation>电机校准</translation>
    </message>
    <message>
        <source>Test(Uint: pulse)</source>
        <translation>测试(单位:脉冲)</translation>
    </message>
    <message>
        <source>Move config</source>
        <translation>运动配置</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Power on(uint: pulse)</source>
        <translation>上电动作(单位:脉冲)</translation>
    </message>
    <message>
        <source>Motor Compensation</source>
        <translation>电机补偿</translation>
    </message>
    <message>
        <source>Base config</source>
        <translation>基础配置</translation>
    </message>
    <message>
        <source>X-Motor</source>
        <translation>X电机</translation>
    </message>
    <message>
        <source>Z-Motor</source>
        <translation>Z电机</translation>
    </message>
    <message>
        <source>IC-Motor</source>
        <translation>墨栈电机</translation>
    </message>
    <message>
        <source>SI-Motor</source>
        <translation>刮片电机</translation>
    </message>
    <message>
        <source>UV Enable</source>
        <translation>UV使能</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>Speed Test</source>
        <translation>速度测试</translation>
    </message>
    <message>
        <source>Board IO test</source>
        <translation>板卡IO测试</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Other config</source>
        <translation>其他配置</translation>
    </message>
    <message>
        <source>White ink mix</source>
        <translation>白墨搅拌</translation>
    </message>
    <message>
        <source>White ink loop</source>
        <translation>白墨循环</translation>
    </message>
    <message>
        <source>Heating nozzle</source>
        <translation>喷头加热</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>闪喷</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Test lmage</source>
        <translation>测试图</translation>
    </message>
    <message>
        <source>Test image ink out enable</source>
        <translation>测试图出墨使能</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>软件</translation>
    </message>
    <message>
        <source>WebSocket Client</source>
        <translation>WebSocket客户端</translation>
    </message>
    <message>
        <source>WebSocket Server</source>
        <translation>WebSocket服务端</translation>
    </message>
    <message>
        <source>Print log</source>
        <translation>打印日志</translation>
    </message>
    <message>
        <source>X Motor</source>
        <translation>X电机</translation>
    </message>
    <message>
        <source>Y Motor</source>
        <translation>Y电机</translation>
    </message>
    <message>
        <source>Z Motor</source>
        <translation>Z电机</translation>
    </message>
    <message>
        <source>CI Motor</source>
        <translation>墨栈电机</translation>
    </message>
    <message>
        <source>SI Motor</source>
        <translation>刮片电机</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>正极性</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>负极性</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>常闭</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>常开</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>主板</translation>
    </message>
    <message>
        <source>HeadBoard</source>
        <translation>小车板</translation>
    </message>
    <message>
        <source>Mainboard</source>
        <translation>主板直入</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>码盘变换</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>单端变换</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差分变换</translation>
    </message>
    <message>
        <source>Head Ra</source>
        <translation>小车板光栅</translation>
    </message>
    <message>
        <source>Main Ra</source>
        <translation>主板光栅</translation>
    </message>
    <message>
        <source>YBoard</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>YSingle</source>
        <translation>单端光</translation>
    </message>
    <message>
        <source>YDifference</source>
        <translation>差分光</translation>
    </message>
    <message>
        <source>YPluse</source>
        <translation>脉冲定</translation>
    </message>
    <message>
        <source>No Action</source>
        <translation>无动作</translation>
    </message>
    <message>
        <source>Action 1</source>
        <translation>动作一</translation>
    </message>
    <message>
        <source>Action 2</source>
        <translation>动作二</translation>
    </message>
    <message>
        <source>Action 3</source>
        <translation>动作三</translation>
    </message>
    <message>
        <source>Action 0</source>
        <translation>动作零</translation>
    </message>
    <message>
        <source>Car Up</source>
        <translation>小车升</translation>
    </message>
    <message>
        <source>Platefo</source>
        <translation>平台升</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>信号控</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>原点</translation>
    </message>
    <message>
        <source>Up-Down</source>
        <translation>升降墨</translation>
    </message>
    <message>
        <source>STNo Action</source>
        <translation>无墨栈</translation>
    </message>
    <message>
        <source>STUp-Down</source>
        <translation>升降墨栈</translation>
    </message>
    <message>
        <source>STAuto</source>
        <translation>划靠墨栈</translation>
    </message>
    <message>
        <source>CTNo Action</source>
        <translation>无刮片</translation>
    </message>
    <message>
        <source>CTMotor</source>
        <translation>电机控</translation>
    </message>
    <message>
        <source>MAuto</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>MSignal</source>
        <translation>刮片输</translation>
    </message>
    <message>
        <source>Inkstac</source>
        <translation>墨栈输入</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>软件</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>分频</translation>
    </message>
    <message>
        <source>Multi</source>
        <translation>倍频</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按键板</translation>
    </message>
    <message>
        <source>Touch</source>
        <translation>触摸板</translation>
    </message>
    <message>
        <source>8 Color</source>
        <translation>8色</translation>
    </message>
    <message>
        <source>6 Color</source>
        <translation>6色</translation>
    </message>
    <message>
        <source>4 Color</source>
        <translation>4色</translation>
    </message>
    <message>
        <source>Not Feed</source>
        <translation>不供墨</translation>
    </message>
    <message>
        <source>Mode 1</source>
        <translation>模式 1</translation>
    </message>
    <message>
        <source>Mode 2</source>
        <translation>模式 2</translation>
    </message>
    <message>
        <source>Mode 3</source>
        <translation>模式 3</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>模式 %1</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>喷头</translation>
    </message>
    <message>
        <source>Col 1</source>
        <translation>列1</translation>
    </message>
    <message>
        <source>Col 2</source>
        <translation>列2</translation>
    </message>
    <message>
        <source>Col 3</source>
        <translation>列3</translation>
    </message>
    <message>
        <source>Col 4</source>
        <translation>列4</translation>
    </message>
    <message>
        <source>Col 5</source>
        <translation>列5</translation>
    </message>
    <message>
        <source>Col 6</source>
        <translation>列6</translation>
    </message>
    <message>
        <source>Col 7</source>
        <translation>列7</translation>
    </message>
    <message>
        <source>Col 8</source>
        <translation>列8</translation>
    </message>
    <message>
        <source>Head %1</source>
        <translation>喷头 %1</translation>
    </message>
    <message>
        <source>head%1</source>
        <translation>喷头%1</translation>
    </message>
    <message>
        <source>move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Not Connect</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to read the configuration from the device. The page cannot save until it is opened again.</source>
        <translation>无法从设备读取配置参数。重新打开本页之前无法保存。</translation>
    </message>
    <message>
        <source>Failed to read the configuration from the device. Nothing was saved.</source>
        <translation>无法从设备读取配置参数。未保存任何内容。</translation>
    </message>
    <message>
        <source>Nothing was saved. These entries hold no valid value:
%1</source>
        <translation>未保存任何内容。以下输入项的值无效：
%1</translation>
    </message>
    <message>
        <source>Wave file is not exist</source>
        <translation>波形文件不存在</translation>
    </message>
    <message>
        <source>Write the Config parameters successfully and take effect after restarting the device.</source>
        <translation>配置参数写入成功，重启设备后生效。</translation>
    </message>
    <message>
        <source>The other changes of this page were not stored on the device.</source>
        <translation>本页的其他修改未保存到设备。</translation>
    </message>
    <message>
        <source>Failed to save the configuration to the device.</source>
        <translation>配置参数保存到设备失败。</translation>
    </message>
    <message>
        <source>Failed to write board parameters, please write again.</source>
        <translation>写入板卡参数失败，请重新写入。</translation>
    </message>
    <message>
        <source>Saving configuration to board. Do not operate.</source>
        <translation>正在保存配置到板卡，请勿操作。</translation>
    </message>
    <message>
        <source>Save parameters successfully!</source>
        <translation>参数保存成功！</translation>
    </message>
    <message>
        <source>Backup parameters error!</source>
        <translation>参数备份失败！</translation>
    </message>
    <message>
        <source>Backup parameters successfully!</source>
        <translation>参数备份成功！</translation>
    </message>
    <message>
        <source>Read Board Error! Please Check The Board.</source>
        <translation>读取板卡失败！请检查板卡。</translation>
    </message>
    <message>
        <source>Restore Board Param Error!</source>
        <translation>恢复板卡参数失败！</translation>
    </message>
    <message>
        <source>Write the board parameters successfully and take effect after restarting the device.</source>
        <translation>板卡参数写入成功，重启设备后生效。</translation>
    </message>
    <message>
        <source>Do you want to save the configuration parameters to the board?</source>
        <translation>是否将配置参数保存到板卡？</translation>
    </message>
    <message>
        <source>Failed to save the configuration to the board.</source>
        <translation>配置保存到板卡失败。</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>保存到</translation>
    </message>
    <message>
        <source>Export succeeded: %1.</source>
        <translation>导出成功：%1。</translation>
    </message>
    <message>
        <source>Export failed: %1.</source>
        <translation>导出失败：%1。</translation>
    </message>
    <message>
        <source>Wave file is protected.</source>
        <translation>波形文件受保护。</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>波形</translation>
    </message>
    <message>
        <source>Set Temp</source>
        <translation>设定温度</translation>
    </message>
    <message>
        <source>Act Temp</source>
        <translation>实际温度</translation>
    </message>
    <message>
        <source>Channel A</source>
        <translation>A通道</translation>
    </message>
    <message>
        <source>Channel B</source>
        <translation>B通道</translation>
    </message>
</context>
<context>
    <name>EngineerSetWidgetClass</name>
    <message>
        <source>选择板卡:</source>
        <translation>选择板卡:</translation>
    </message>
    <message>
        <source>导出bin</source>
        <translation>导出bin</translation>
    </message>
    <message>
        <source>导入bin</source>
        <translation>导入bin</translation>
    </message>
    <message>
        <source>导出配置</source>
        <translation>导出配置</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>导入配置</translation>
    </message>
    <message>
        <source>导出配置包</source>
        <translation>导出配置包</translation>
    </message>
    <message>
        <source>导入配置包</source>
        <translation>导入配置包</translation>
    </message>
    <message>
        <source>读取板卡</source>
        <translation>读取板卡</translation>
    </message>
    <message>
        <source>保存波形到Flash</source>
        <translation>保存波形到Flash</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>电机配置</source>
        <translation>电机配置</translation>
    </message>
    <message>
        <source>清洗配置</source>
        <translation>清洗配置</translation>
    </message>
    <message>
        <source>UV配置</source>
        <translation>UV配置</translation>
    </message>
    <message>
        <source>喷头配置</source>
        <translation>喷头配置</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>板卡配置</source>
        <translation>板卡配置</translation>
    </message>
    <message>
        <source>板卡测试</source>
        <translation>板卡测试</translation>
    </message>
    <message>
        <source>软件配置</source>
        <translation>软件配置</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>X 电机</source>
        <translation>X 电机</translation>
    </message>
    <message>
        <source>电机校准</source>
        <translation>电机校准</translation>
    </message>
    <message>
        <source>移动距离:</source>
        <translation>移动距离:</translation>
    </message>
    <message>
        <source>齿轮比:</source>
        <translation>齿轮比:</translation>
    </message>
    <message>
        <source>实际距离:</source>
        <translation>实际距离:</translation>
    </message>
    <message>
        <source>光栅比:</source>
        <translation>光栅比:</translation>
    </message>
    <message>
        <source>计算齿轮比</source>
        <translation>计算齿轮比</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>X复位</source>
        <translation>X复位</translation>
    </message>
    <message>
        <source>测试(单位:脉冲)</source>
        <translation>测试(单位:脉冲)</translation>
    </message>
    <message>
        <source>加速度:</source>
        <translation>加速度:</translation>
    </message>
    <message>
        <source>速度:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>距离:</source>
        <translation>距离:</translation>
    </message>
    <message>
        <source>状态:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>移到终点</source>
        <translation>移到终点</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>移到原点</source>
        <translation>移到原点</translation>
    </message>
    <message>
        <source>运动配置</source>
        <translation>运动配置</translation>
    </message>
    <message>
        <source>低速:</source>
        <translation>低速:</translation>
    </message>
    <message>
        <source>移动速度:</source>
        <translation>移动速度:</translation>
    </message>
    <message>
        <source>加速范围:</source>
        <translation>加速范围:</translation>
    </message>
    <message>
        <source>中速:</source>
        <translation>中速:</translation>
    </message>
    <message>
        <source>复位速度:</source>
        <translation>复位速度:</translation>
    </message>
    <message>
        <source>边距偏移:</source>
        <translation>边距偏移:</translation>
    </message>
    <message>
        <source>高速:</source>
        <translation>高速:</translation>
    </message>
    <message>
        <source>回程速度:</source>
        <translation>回程速度:</translation>
    </message>
    <message>
        <source>AX边距偏移:</source>
        <translation>AX边距偏移:</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>方向极性:</source>
        <translation>方向极性:</translation>
    </message>
    <message>
        <source>光栅极性:</source>
        <translation>光栅极性:</translation>
    </message>
    <message>
        <source>光栅精度:</source>
        <translation>光栅精度:</translation>
    </message>
    <message>
        <source>终点限位:</source>
        <translation>终点限位:</translation>
    </message>
    <message>
        <source>限位位置:</source>
        <translation>限位位置:</translation>
    </message>
    <message>
        <source>定位模式:</source>
        <translation>定位模式:</translation>
    </message>
    <message>
        <source>原点限位:</source>
        <translation>原点限位:</translation>
    </message>
    <message>
        <source>光栅位置:</source>
        <translation>光栅位置:</translation>
    </message>
    <message>
        <source>最大行程:</source>
        <translation>最大行程:</translation>
    </message>
    <message>
        <source>限位使能:</source>
        <translation>限位使能:</translation>
    </message>
    <message>
        <source>直流电机P系数:</source>
        <translation>直流电机P系数:</translation>
    </message>
    <message>
        <source>直流电机I系数:</source>
        <translation>直流电机I系数:</translation>
    </message>
    <message>
        <source>直流电机D系数:</source>
        <translation>直流电机D系数:</translation>
    </message>
    <message>
        <source>上电动作(单位:脉冲)</source>
        <translation>上电动作(单位:脉冲)</translation>
    </message>
    <message>
        <source>动作模式:</source>
        <translation>动作模式:</translation>
    </message>
    <message>
        <source>加速距离:</source>
        <translation>加速距离:</translation>
    </message>
    <message>
        <source>运行速度:</source>
        <translation>运行速度:</translation>
    </message>
    <message>
        <source>返回距离:</source>
        <translation>返回距离:</translation>
    </message>
    <message>
        <source>终点距离:</source>
        <translation>终点距离:</translation>
    </message>
    <message>
        <source>动作测试</source>
        <translation>动作测试</translation>
    </message>
    <message>
        <source>Y 电机</source>
        <translation>Y 电机</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>打印测试文件</source>
        <translation>打印测试文件</translation>
    </message>
    <message>
        <source>电机补偿</source>
        <translation>电机补偿</translation>
    </message>
    <message>
        <source>系数:</source>
        <translation>系数:</translation>
    </message>
    <message>
        <source>边距调整:</source>
        <translation>边距调整:</translation>
    </message>
    <message>
        <source>电机位置:</source>
        <translation>电机位置:</translation>
    </message>
    <message>
        <source>Z 电机</source>
        <translation>Z 电机</translation>
    </message>
    <message>
        <source>电机类型:</source>
        <translation>电机类型:</translation>
    </message>
    <message>
        <source>小车板方向极性:</source>
        <translation>小车板方向极性:</translation>
    </message>
    <message>
        <source>小车板限位使能:</source>
        <translation>小车板限位使能:</translation>
    </message>
    <message>
        <source>小车板限位位置:</source>
        <translation>小车板限位位置:</translation>
    </message>
    <message>
        <source>小车板原点限位:</source>
        <translation>小车板原点限位:</translation>
    </message>
    <message>
        <source>小车板终点限位:</source>
        <translation>小车板终点限位:</translation>
    </message>
    <message>
        <source>主板方向极性:</source>
        <translation>主板方向极性:</translation>
    </message>
    <message>
        <source>主板限位使能:</source>
        <translation>主板限位使能:</translation>
    </message>
    <message>
        <source>主板限位位置:</source>
        <translation>主板限位位置:</translation>
    </message>
    <message>
        <source>主板原点限位:</source>
        <translation>主板原点限位:</translation>
    </message>
    <message>
        <source>主板终点限位:</source>
        <translation>主板终点限位:</translation>
    </message>
    <message>
        <source>墨栈电机</source>
        <translation>墨栈电机</translation>
    </message>
    <message>
        <source>限位选择:</source>
        <translation>限位选择:</translation>
    </message>
    <message>
        <source>墨栈类型:</source>
        <translation>墨栈类型:</translation>
    </message>
    <message>
        <source>检测距离:</source>
        <translation>检测距离:</translation>
    </message>
    <message>
        <source>刮片电机</source>
        <translation>刮片电机</translation>
    </message>
    <message>
        <source>刮片类型:</source>
        <translation>刮片类型:</translation>
    </message>
    <message>
        <source>波形选择:</source>
        <translation>波形选择:</translation>
    </message>
    <message>
        <source>电压:</source>
        <translation>电压:</translation>
    </message>
    <message>
        <source>基础配置</source>
        <translation>基础配置</translation>
    </message>
    <message>
        <source>抽废墨时间:</source>
        <translation>抽废墨时间:</translation>
    </message>
    <message>
        <source>抽墨等待时间:</source>
        <translation>抽墨等待时间:</translation>
    </message>
    <message>
        <source>抽墨时间:</source>
        <translation>抽墨时间:</translation>
    </message>
    <message>
        <source>清洗闪喷时间:</source>
        <translation>清洗闪喷时间:</translation>
    </message>
    <message>
        <source>清洗闪喷频率:</source>
        <translation>清洗闪喷频率:</translation>
    </message>
    <message>
        <source>清洗闪喷间隔:</source>
        <translation>清洗闪喷间隔:</translation>
    </message>
    <message>
        <source>X电机</source>
        <translation>X电机</translation>
    </message>
    <message>
        <source>闪喷位置:</source>
        <translation>闪喷位置:</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>保湿位置:</source>
        <translation>保湿位置:</translation>
    </message>
    <message>
        <source>刮墨X位置1:</source>
        <translation>刮墨X位置1:</translation>
    </message>
    <message>
        <source>刮墨X位置2:</source>
        <translation>刮墨X位置2:</translation>
    </message>
    <message>
        <source>刮墨X位置3:</source>
        <translation>刮墨X位置3:</translation>
    </message>
    <message>
        <source>刮墨X位置4:</source>
        <translation>刮墨X位置4:</translation>
    </message>
    <message>
        <source>刮墨X位置5:</source>
        <translation>刮墨X位置5:</translation>
    </message>
    <message>
        <source>Z电机</source>
        <translation>Z电机</translation>
    </message>
    <message>
        <source>闪喷高度:</source>
        <translation>闪喷高度:</translation>
    </message>
    <message>
        <source>抽墨高度:</source>
        <translation>抽墨高度:</translation>
    </message>
    <message>
        <source>刮墨高度:</source>
        <translation>刮墨高度:</translation>
    </message>
    <message>
        <source>保湿高度:</source>
        <translation>保湿高度:</translation>
    </message>
    <message>
        <source>刮片位置1:</source>
        <translation>刮片位置1:</translation>
    </message>
    <message>
        <source>刮片位置2:</source>
        <translation>刮片位置2:</translation>
    </message>
    <message>
        <source>刮片位置3:</source>
        <translation>刮片位置3:</translation>
    </message>
    <message>
        <source>刮片位置4:</source>
        <translation>刮片位置4:</translation>
    </message>
    <message>
        <source>刮片位置5:</source>
        <translation>刮片位置5:</translation>
    </message>
    <message>
        <source>UV使能</source>
        <translation>UV使能</translation>
    </message>
    <message>
        <source>左灯:</source>
        <translation>左灯:</translation>
    </message>
    <message>
        <source>向左打印开灯</source>
        <translation>向左打印开灯</translation>
    </message>
    <message>
        <source>向右打印开灯</source>
        <translation>向右打印开灯</translation>
    </message>
    <message>
        <source>右灯:</source>
        <translation>右灯:</translation>
    </message>
    <message>
        <source>UV左灯距离:</source>
        <translation>UV左灯距离:</translation>
    </message>
    <message>
        <source>确认位置</source>
        <translation>确认位置</translation>
    </message>
    <message>
        <source>两灯间距:</source>
        <translation>两灯间距:</translation>
    </message>
    <message>
        <source>图像增加距离:</source>
        <translation>图像增加距离:</translation>
    </message>
    <message>
        <source>提前开灯距离:</source>
        <translation>提前开灯距离:</translation>
    </message>
    <message>
        <source>照射模式:</source>
        <translation>照射模式:</translation>
    </message>
    <message>
        <source>UV测试:</source>
        <translation>UV测试:</translation>
    </message>
    <message>
        <source>左灯</source>
        <translation>左灯</translation>
    </message>
    <message>
        <source>右灯</source>
        <translation>右灯</translation>
    </message>
    <message>
        <source>测试文件</source>
        <translation>测试文件</translation>
    </message>
    <message>
        <source>动作:</source>
        <translation>动作:</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>进料</source>
        <translation>进料</translation>
    </message>
    <message>
        <source>退料</source>
        <translation>退料</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>寄存器地址:</source>
        <translation>寄存器地址:</translation>
    </message>
    <message>
        <source>双寄存器</source>
        <translation>双寄存器</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>闪喷测试</source>
        <translation>闪喷测试</translation>
    </message>
    <message>
        <source>数据:</source>
        <translation>数据:</translation>
    </message>
    <message>
        <source>速度测试</source>
        <translation>速度测试</translation>
    </message>
    <message>
        <source>开始测试</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <source>总包数:</source>
        <translation>总包数:</translation>
    </message>
    <message>
        <source>板卡错误:</source>
        <translation>板卡错误:</translation>
    </message>
    <message>
        <source>DDR错误:</source>
        <translation>DDR错误:</translation>
    </message>
    <message>
        <source>光纤错误:</source>
        <translation>光纤错误:</translation>
    </message>
    <message>
        <source>板卡IO测试</source>
        <translation>板卡IO测试</translation>
    </message>
    <message>
        <source>24V输出</source>
        <translation>24V输出</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>5V输出</source>
        <translation>5V输出</translation>
    </message>
    <message>
        <source>主板电平</source>
        <translation>主板电平</translation>
    </message>
    <message>
        <source>小车板电平</source>
        <translation>小车板电平</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>bin文件</source>
        <translation>bin文件</translation>
    </message>
    <message>
        <source>设备:</source>
        <translation>设备:</translation>
    </message>
    <message>
        <source>主板升级</source>
        <translation>主板升级</translation>
    </message>
    <message>
        <source>小车板升级</source>
        <translation>小车板升级</translation>
    </message>
    <message>
        <source>停止升级</source>
        <translation>停止升级</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>连接状态:</source>
        <translation>连接状态:</translation>
    </message>
    <message>
        <source>脱机</source>
        <translation>脱机</translation>
    </message>
    <message>
        <source>主板:</source>
        <translation>主板:</translation>
    </message>
    <message>
        <source>否</source>
        <translation>否</translation>
    </message>
    <message>
        <source>主板ID:</source>
        <translation>主板ID:</translation>
    </message>
    <message>
        <source>主板类型:</source>
        <translation>主板类型:</translation>
    </message>
    <message>
        <source>主板逻辑版本:</source>
        <translation>主板逻辑版本:</translation>
    </message>
    <message>
        <source>小车板ID:</source>
        <translation>小车板ID:</translation>
    </message>
    <message>
        <source>小车板类型:</source>
        <translation>小车板类型:</translation>
    </message>
    <message>
        <source>小车板逻辑版本:</source>
        <translation>小车板逻辑版本:</translation>
    </message>
    <message>
        <source>小车板:</source>
        <translation>小车板:</translation>
    </message>
    <message>
        <source>公司代码:</source>
        <translation>公司代码:</translation>
    </message>
    <message>
        <source>软件版本:</source>
        <translation>软件版本:</translation>
    </message>
    <message>
        <source>IP地址:</source>
        <translation>IP地址:</translation>
    </message>
    <message>
        <source>MAC地址:</source>
        <translation>MAC地址:</translation>
    </message>
    <message>
        <source>上电模式:</source>
        <translation>上电模式:</translation>
    </message>
    <message>
        <source>X原点位置:</source>
        <translation>X原点位置:</translation>
    </message>
    <message>
        <source>光栅:</source>
        <translation>光栅:</translation>
    </message>
    <message>
        <source>模数:</source>
        <translation>模数:</translation>
    </message>
    <message>
        <source>闪喷开关:</source>
        <translation>闪喷开关:</translation>
    </message>
    <message>
        <source>闪喷频率(hz):</source>
        <translation>闪喷频率(hz):</translation>
    </message>
    <message>
        <source>面板方向:</source>
        <translation>面板方向:</translation>
    </message>
    <message>
        <source>面板类型:</source>
        <translation>面板类型:</translation>
    </message>
    <message>
        <source>面板语言:</source>
        <translation>面板语言:</translation>
    </message>
    <message>
        <source>脱机自动清洗:</source>
        <translation>脱机自动清洗:</translation>
    </message>
    <message>
        <source>其他配置</source>
        <translation>其他配置</translation>
    </message>
    <message>
        <source>主板M极性:</source>
        <translation>主板M极性:</translation>
    </message>
    <message>
        <source>小车板M极性:</source>
        <translation>小车板M极性:</translation>
    </message>
    <message>
        <source>安全瓶极性:</source>
        <translation>安全瓶极性:</translation>
    </message>
    <message>
        <source>P极性:</source>
        <translation>P极性:</translation>
    </message>
    <message>
        <source>供墨模式:</source>
        <translation>供墨模式:</translation>
    </message>
    <message>
        <source>墨水极性:</source>
        <translation>墨水极性:</translation>
    </message>
    <message>
        <source>循环供墨:</source>
        <translation>循环供墨:</translation>
    </message>
    <message>
        <source>光纤数量:</source>
        <translation>光纤数量:</translation>
    </message>
    <message>
        <source>防撞使能</source>
        <translation>防撞使能</translation>
    </message>
    <message>
        <source>备份板卡参数</source>
        <translation>备份板卡参数</translation>
    </message>
    <message>
        <source>恢复板卡参数</source>
        <translation>恢复板卡参数</translation>
    </message>
    <message>
        <source>白墨搅拌</source>
        <translation>白墨搅拌</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>搅拌时间:</source>
        <translation>搅拌时间:</translation>
    </message>
    <message>
        <source>间隔时间:</source>
        <translation>间隔时间:</translation>
    </message>
    <message>
        <source>白墨循环</source>
        <translation>白墨循环</translation>
    </message>
    <message>
        <source>循环时间:</source>
        <translation>循环时间:</translation>
    </message>
    <message>
        <source>喷头加热</source>
        <translation>喷头加热</translation>
    </message>
    <message>
        <source>温度:</source>
        <translation>温度:</translation>
    </message>
    <message>
        <source>闪喷</source>
        <translation>闪喷</translation>
    </message>
    <message>
        <source>打印前闪喷</source>
        <translation>打印前闪喷</translation>
    </message>
    <message>
        <source>闪喷次数:</source>
        <translation>闪喷次数:</translation>
    </message>
    <message>
        <source>闪喷时间:</source>
        <translation>闪喷时间:</translation>
    </message>
    <message>
        <source>闪喷间隔:</source>
        <translation>闪喷间隔:</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>阵列打印使能</source>
        <translation>阵列打印使能</translation>
    </message>
    <message>
        <source>检纸使能</source>
        <translation>检纸使能</translation>
    </message>
    <message>
        <source>打印结束X复位</source>
        <translation>打印结束X复位</translation>
    </message>
    <message>
        <source>打印完成的任务从列表删除</source>
        <translation>打印完成的任务从列表删除</translation>
    </message>
    <message>
        <source>打印等待Y电机</source>
        <translation>打印等待Y电机</translation>
    </message>
    <message>
        <source>双向校正:</source>
        <translation>双向校正:</translation>
    </message>
    <message>
        <source>加热端口:</source>
        <translation>加热端口:</translation>
    </message>
    <message>
        <source>皮肤类型:</source>
        <translation>皮肤类型:</translation>
    </message>
    <message>
        <source>语言选择:</source>
        <translation>语言选择:</translation>
    </message>
    <message>
        <source>导出TS</source>
        <translation>导出TS</translation>
    </message>
    <message>
        <source>参数配置:</source>
        <translation>参数配置:</translation>
    </message>
    <message>
        <source>保存到板卡</source>
        <translation>保存到板卡</translation>
    </message>
    <message>
        <source>清洗配置:</source>
        <translation>清洗配置:</translation>
    </message>
    <message>
        <source>测试图</source>
        <translation>测试图</translation>
    </message>
    <message>
        <source>测试图出墨使能</source>
        <translation>测试图出墨使能</translation>
    </message>
    <message>
        <source>打印前打测试图</source>
        <translation>打印前打测试图</translation>
    </message>
    <message>
        <source>测试图缩小使能</source>
        <translation>测试图缩小使能</translation>
    </message>
    <message>
        <source>状态图色块使能</source>
        <translation>状态图色块使能</translation>
    </message>
    <message>
        <source>软件</source>
        <translation>软件</translation>
    </message>
    <message>
        <source>预览大小:</source>
        <translation>预览大小:</translation>
    </message>
    <message>
        <source>关闭提醒:</source>
        <translation>关闭提醒:</translation>
    </message>
    <message>
        <source>开机自启:</source>
        <translation>开机自启:</translation>
    </message>
    <message>
        <source>加载配置方式:</source>
        <translation>加载配置方式:</translation>
    </message>
    <message>
        <source>清洗对话框:</source>
        <translation>清洗对话框:</translation>
    </message>
    <message>
        <source>打印墙图标:</source>
        <translation>打印墙图标:</translation>
    </message>
    <message>
        <source>RIP排版</source>
        <translation>RIP排版</translation>
    </message>
    <message>
        <source>配置显示</source>
        <translation>配置显示</translation>
    </message>
    <message>
        <source>软件字体:</source>
        <translation>软件字体:</translation>
    </message>
    <message>
        <source>记住任务:</source>
        <translation>记住任务:</translation>
    </message>
    <message>
        <source>WebSocket客户端</source>
        <translation>WebSocket客户端</translation>
    </message>
    <message>
        <source>客户端显示:</source>
        <translation>客户端显示:</translation>
    </message>
    <message>
        <source>客户端使能:</source>
        <translation>客户端使能:</translation>
    </message>
    <message>
        <source>心跳:</source>
        <translation>心跳:</translation>
    </message>
    <message>
        <source>服务器地址:</source>
        <translation>服务器地址:</translation>
    </message>
    <message>
        <source>WebSocket服务端</source>
        <translation>WebSocket服务端</translation>
    </message>
    <message>
        <source>服务端显示:</source>
        <translation>服务端显示:</translation>
    </message>
    <message>
        <source>服务端使能:</source>
        <translation>服务端使能:</translation>
    </message>
    <message>
        <source>服务端端口:</source>
        <translation>服务端端口:</translation>
    </message>
    <message>
        <source>打印日志</source>
        <translation>打印日志</translation>
    </message>
    <message>
        <source>日志模式:</source>
        <translation>日志模式:</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>面积统计:</source>
        <translation>面积统计:</translation>
    </message>
</context>
</TS>
