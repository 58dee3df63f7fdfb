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
        <source>A parameter file switch cut short was finished: the configuration is %1.</source>
        <translation>上次中断的参数文件切换已完成：当前配置为 %1。</translation>
    </message>
    <message>
        <source>A parameter file switch to %1 cut short was undone: the configuration is %2 again.</source>
        <translation>上次中断的到 %1 的参数文件切换已撤销：当前配置恢复为 %2。</translation>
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
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Align</source>
        <translation>对齐</translation>
    </message>
    <message>
        <source>Edit Variable Code</source>
        <translation>编辑可变码</translation>
    </message>
    <message>
        <source>Move Barcode</source>
        <translation>移动条码</translation>
    </message>
    <message>
        <source>Resize Barcode</source>
        <translation>调整条码大小</translation>
    </message>
    <message>
        <source>Transform</source>
        <translation>变换</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组合</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>取消组合</translation>
    </message>
    <message>
        <source>Move Group</source>
        <translation>移动组合</translation>
    </message>
    <message>
        <source>Resize Group</source>
        <translation>调整组合大小</translation>
    </message>
    <message>
        <source>Transform Group</source>
        <translation>变换组合</translation>
    </message>
    <message>
        <source>Matrix Duplicate</source>
        <translation>矩阵复制</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>调整大小</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分割</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>编辑文字</translation>
    </message>
    <message>
        <source>Change Font</source>
        <translation>更改字体</translation>
    </message>
    <message>
        <source>Mirror Text</source>
        <translation>镜像文字</translation>
    </message>
    <message>
        <source>Move Text</source>
        <translation>移动文字</translation>
    </message>
    <message>
        <source>Rotate Text</source>
        <translation>旋转文字</translation>
    </message>
    <message>
        <source>Scale Text</source>
        <translation>缩放文字</translation>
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
        <translation>询问</translation>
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
        <translation>继续</translation>
    </message>
    <message>
        <source>Raster error</source>
        <translation>光栅错误</translation>
    </message>
    <message>
        <source>Waste ink full</source>
        <translation>废墨已满</translation>
    </message>
    <message>
        <source>Print stop crash</source>
        <translation>撞车，打印停止</translation>
    </message>
    <message>
        <source>StartImage() Error</source>
        <translation>开始打印图像错误</translation>
    </message>
    <message>
        <source>Print speed exceeded</source>
        <translation>打印速度超限</translation>
    </message>
    <message>
        <source>Print width exceeded</source>
        <translation>打印宽度超限</translation>
    </message>
    <message>
        <source>Print stop lack paper</source>
        <translation>缺纸，打印停止</translation>
    </message>
    <message>
        <source>Communication disconnect</source>
        <translation>通信断开</translation>
    </message>
    <message>
        <source>InkStack or Z moto error</source>
        <translation>墨栈或Z电机错误</translation>
    </message>
    <message>
        <source>Print stop but enough column</source>
        <translation>打印停止，列数不足</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>主板</translation>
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
        <source>Nothing was saved.</source>
        <translation>未保存任何内容。</translation>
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
        <source>The parameter file was not switched: %1 cannot be written.</source>
        <translation>参数文件未切换：无法写入 %1。</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation>无法写入 %1。</translation>
    </message>
    <message>
        <source>The load config mode was not stored: %1 cannot be written.</source>
        <translation>加载配置模式未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>The waveform selection was not stored: %1 cannot be written.</source>
        <translation>波形选择未保存：无法写入 %1。</translation>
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
        <source>Parameters saved on this computer only: the printer is not connected. They will be written to the printer when it is connected again.</source>
        <translation>参数仅保存在本电脑上：打印机未连接。打印机再次连接后将写入打印机。</translation>
    </message>
    <message>
        <source>The wave voltage %1 V was not applied to the heads (result %2): they keep the voltage they had.</source>
        <translation>波形电压 %1 V 未应用到喷头（结果 %2）：喷头保持原来的电压。</translation>
    </message>
    <message>
        <source>The heating setting was not applied to the board (result %1).</source>
        <translation>加热设置未写入板卡（结果 %1）。</translation>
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
    <message>
        <source>Are you sure to import and overwrite parameters?</source>
        <translation>确定导入并覆盖参数吗？</translation>
    </message>
    <message>
        <source>Bin Files (*.bin)</source>
        <translation>bin文件 (*.bin)</translation>
    </message>
    <message>
        <source>Clean successful!</source>
        <translation>清空成功！</translation>
    </message>
    <message>
        <source>Cleaning Configuration</source>
        <translation>清洗配置</translation>
    </message>
    <message>
        <source>Config file</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>Config pack file</source>
        <translation>配置包文件</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>设备连接失败</translation>
    </message>
    <message>
        <source>Enter the address and the data as one to four hex digits.</source>
        <translation>地址和数据请输入1到4位十六进制数字。</translation>
    </message>
    <message>
        <source>Export successful!</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Motor is stop</source>
        <translation>电机已停止</translation>
    </message>
    <message>
        <source>Parameter out of bounds</source>
        <translation>参数超出范围</translation>
    </message>
    <message>
        <source>Print log is empty!</source>
        <translation>打印日志为空！</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Startup Parameters</source>
        <translation>开机参数</translation>
    </message>
    <message>
        <source>Stop when the pulse is sent</source>
        <translation>脉冲发送完停止</translation>
    </message>
    <message>
        <source>The device refused the command (code %1).</source>
        <translation>设备拒绝了该命令（代码%1）。</translation>
    </message>
    <message>
        <source>The firmware file is empty.</source>
        <translation>固件文件为空。</translation>
    </message>
    <message>
        <source>The motor is in motion</source>
        <translation>电机正在运动</translation>
    </message>
    <message>
        <source>Upgrade stopped.</source>
        <translation>升级已停止。</translation>
    </message>
    <message>
        <source>Upgrade successful !</source>
        <translation>升级成功！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Working, please try again later.</source>
        <translation>正在工作，请稍后再试。</translation>
    </message>
    <message>
        <source>Y2</source>
        <translation>Y2</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>cfg文件 (*.cfg)</translation>
    </message>
    <message>
        <source>csv file (*.csv)</source>
        <translation>csv文件 (*.csv)</translation>
    </message>
    <message>
        <source>imported</source>
        <translation>已导入</translation>
    </message>
    <message>
        <source>information!</source>
        <translation>提示！</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>question？</source>
        <translation>询问？</translation>
    </message>
    <message>
        <source>save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>xml file (*.xml)</source>
        <translation>xml文件 (*.xml)</translation>
    </message>
    <message>
        <source>Failed to read the configuration from the device. </source>
        <translation>无法从设备读取配置参数。</translation>
    </message>
    <message>
        <source>Enter a register address of one to four hex digits.</source>
        <translation>寄存器地址请输入1到4位十六进制数字。</translation>
    </message>
    <message>
        <source>Upgrade failed. Please upgrade again.</source>
        <translation>升级失败，请重新升级。</translation>
    </message>
    <message>
        <source>Upgrade failed: the board ended the transfer at %1 %. Please upgrade again.</source>
        <translation>升级失败：主板在 %1 % 时结束了传输，请重新升级。</translation>
    </message>
    <message>
        <source>A firmware update is in progress! Wait for it to end or stop it first.</source>
        <translation>固件升级正在进行中！请等待其结束或先停止升级。</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>停止测试</translation>
    </message>
    <message>
        <source>The moving distance cannot be less than 0.1, please reset.</source>
        <translation>移动距离不能小于0.1，请重新设置。</translation>
    </message>
    <message>
        <source>The moving distance cannot be less than 0.001, please retest.</source>
        <translation>移动距离不能小于0.001，请重新测试。</translation>
    </message>
    <message>
        <source>The selected material has no step correction.</source>
        <translation>所选材料没有步进校正值。</translation>
    </message>
    <message>
        <source>The step correction could not be stored.</source>
        <translation>步进校正值无法保存。</translation>
    </message>
    <message>
        <source>Export config file successful!</source>
        <translation>导出配置文件成功！</translation>
    </message>
    <message>
        <source>error!</source>
        <translation>错误！</translation>
    </message>
    <message>
        <source>Export config file error!</source>
        <translation>导出配置文件失败！</translation>
    </message>
    <message>
        <source>Import config file error!</source>
        <translation>导入配置文件失败！</translation>
    </message>
    <message>
        <source>A board parameter file holds 4096 bytes.</source>
        <translation>板卡参数文件应为4096字节。</translation>
    </message>
    <message>
        <source>ts file</source>
        <translation>ts文件</translation>
    </message>
    <message>
        <source>ts file (*.ts)</source>
        <translation>ts文件 (*.ts)</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>File export successful!</source>
        <translation>文件导出成功！</translation>
    </message>
    <message>
        <source>Import Options</source>
        <translation>导入选项</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The configuration pack cannot be read.</source>
        <translation>无法读取配置包。</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>未导入任何内容。</translation>
    </message>
    <message>
        <source>Print log file does not exist!</source>
        <translation>打印日志文件不存在！</translation>
    </message>
    <message>
        <source>Open print log file error!</source>
        <translation>打开打印日志文件失败！</translation>
    </message>
    <message>
        <source>Write file error!</source>
        <translation>写入文件失败！</translation>
    </message>
    <message>
        <source>Clean print log error!</source>
        <translation>清空打印日志失败！</translation>
    </message>
    <message>
        <source>The page cannot save until it is opened again.</source>
        <translation>重新打开本页之前无法保存。</translation>
    </message>
    <message>
        <source>Parameter Configuration</source>
        <translation>参数配置</translation>
    </message>
    <message>
        <source>Subparameter Configuration</source>
        <translation>子参数配置</translation>
    </message>
    <message>
        <source>Subparameter Configuration (board)</source>
        <translation>子参数配置（板卡）</translation>
    </message>
    <message>
        <source>The device is busy, please try again later.</source>
        <translation>设备忙，请稍后再试。</translation>
    </message>
    <message>
        <source>The firmware file is larger than the board's flash.</source>
        <translation>固件文件大于板卡的Flash容量。</translation>
    </message>
    <message>
        <source>The firmware file cannot be read.</source>
        <translation>无法读取固件文件。</translation>
    </message>
    <message>
        <source>This feature is not supported</source>
        <translation>不支持此功能</translation>
    </message>
    <message>
        <source>Parameter error</source>
        <translation>参数错误</translation>
    </message>
    <message>
        <source>Insufficient memory resources, please add physical memory.</source>
        <translation>内存资源不足，请增加物理内存。</translation>
    </message>
    <message>
        <source>Limit stop</source>
        <translation>限位停止</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>%1 bytes, not a 4096-byte block</source>
        <translation>%1 字节，不是 4096 字节的数据块</translation>
    </message>
    <message>
        <source>not a parameter file</source>
        <translation>不是参数文件</translation>
    </message>
    <message>
        <source>not imported: %1 is the configuration's own file name</source>
        <translation>未导入：%1 是配置自身的文件名</translation>
    </message>
    <message>
        <source>not imported: the parameter file was not switched</source>
        <translation>未导入：参数文件未切换</translation>
    </message>
    <message>
        <source>its path not stored in the configuration</source>
        <translation>其路径未保存到配置中</translation>
    </message>
    <message>
        <source>too large for the flash area</source>
        <translation>超出闪存区域大小</translation>
    </message>
    <message>
        <source>refused name %1</source>
        <translation>文件名 %1 不被接受</translation>
    </message>
    <message>
        <source>not a cleaning file</source>
        <translation>不是清洗文件</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>board %1, flash 0x%2, %3 bytes</source>
        <translation>板卡 %1，闪存 0x%2，%3 字节</translation>
    </message>
    <message>
        <source>device offline</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>flash write failed</source>
        <translation>闪存写入失败</translation>
    </message>
    <message>
        <source>The set temperature of %1 was not stored: there is no temperature calibration table for this head type.</source>
        <translation>%1 的设定温度未保存：该喷头类型没有温度校准表。</translation>
    </message>
    <message>
        <source>Nothing was exported. These entries hold no valid value:
%1</source>
        <translation>未导出任何内容。以下输入项的值无效：
%1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Create print log file error!</source>
        <translation>创建打印日志文件失败！</translation>
    </message>
    <message>
        <source>%1: %2 (another road had stored %3)</source>
        <translation>%1：%2（其他途径曾保存 %3）</translation>
    </message>
    <message>
        <source>Another road stored these fields while they were edited here; the values typed here are now stored:</source>
        <translation>以下字段在此编辑期间被其他途径保存；现已保存此处输入的值：</translation>
    </message>
    <message>
        <source>Board parameter word %1</source>
        <translation>板卡参数字 %1</translation>
    </message>
    <message>
        <source>Stored on this computer only: the printer keeps an older copy of the parameters, which the next connection takes in its place. %1 cannot be written.</source>
        <translation>仅保存在本电脑上：打印机保留着较旧的参数副本，下次连接时将以其取代此更改。无法写入 %1。</translation>
    </message>
    <message>
        <source>Parameters saved on this computer only: the printer is not connected, and they will not be written to the printer when it is connected again: %1 cannot be written.</source>
        <translation>参数仅保存在本电脑上：打印机未连接，且打印机再次连接后也不会写入打印机：无法写入 %1。</translation>
    </message>
    <message>
        <source>The edits of the board parameter block were not stored: the printer is not connected.</source>
        <translation>板卡参数块的修改未保存：打印机未连接。</translation>
    </message>
    <message>
        <source>The software options were not stored: %1 cannot be written.</source>
        <translation>软件配置未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: %1 cannot be read.</source>
        <translation>参数文件未切换：无法读取 %1。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: %1 is not well-formed XML.</source>
        <translation>参数文件未切换：%1 不是格式正确的 XML。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: it names %1, which is not a file name of the program folder.</source>
        <translation>参数文件未切换：其中的 %1 不是程序目录中的文件名。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: its waveform folder %1 is not in the program's wave folder.</source>
        <translation>参数文件未切换：其波形文件夹 %1 不在程序的 wave 目录中。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: its cleaning file %1 is not in the program's Action folder.</source>
        <translation>参数文件未切换：其清洗文件 %1 不在程序的 Action 目录中。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: the printer is not connected, and its copy of the parameters would come back at the next start.</source>
        <translation>参数文件未切换：打印机未连接，下次启动时将恢复打印机上的参数副本。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: the printer did not store it (result %1).</source>
        <translation>参数文件未切换：打印机未保存该文件（结果 %1）。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: another program stored parameters on the printer meanwhile.</source>
        <translation>参数文件未切换：其间另一程序已在打印机上保存了参数。</translation>
    </message>
    <message>
        <source>The waveform folder and cleaning file of the parameter file were not stored: %1 cannot be written.</source>
        <translation>参数文件的波形文件夹和清洗文件未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: %1 is not a parameter file.</source>
        <translation>参数文件未切换：%1 不是参数文件。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: its parameters could not be stored.</source>
        <translation>参数文件未切换：无法保存其参数。</translation>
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
<context>
    <name>AdvancedTaskSetWidget</name>
    <message>
        <source>AXMargin:</source>
        <translation>AX白边:</translation>
    </message>
    <message>
        <source>AYMargin:</source>
        <translation>AY白边:</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>双白边</translation>
    </message>
    <message>
        <source>Channel Enable</source>
        <translation>当前任务通道使能</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>彩墨</translation>
    </message>
    <message>
        <source>Colorbar Mode:</source>
        <translation>彩条模式:</translation>
    </message>
    <message>
        <source>Current task set</source>
        <translation>当前任务设置</translation>
    </message>
    <message>
        <source>Eclosion Colorbar</source>
        <translation>当前任务羽化和彩条使能</translation>
    </message>
    <message>
        <source>Eclosion Mode:</source>
        <translation>羽化模式:</translation>
    </message>
    <message>
        <source>Eclosion Percent:</source>
        <translation>羽化幅度:</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>加强模式</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>普通均匀</translation>
    </message>
    <message>
        <source>Ink mode</source>
        <translation>墨量模式</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>Margin Enable</source>
        <translation>白边设置</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通模式</translation>
    </message>
    <message>
        <source>Oil Count:</source>
        <translation>光油次数:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Please enter a number:</source>
        <translation>请输入数字：</translation>
    </message>
    <message>
        <source>Plus Even</source>
        <translation>加强均匀</translation>
    </message>
    <message>
        <source>QRCode</source>
        <translation>条码或二维码</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Spot Count:</source>
        <translation>专色次数:</translation>
    </message>
    <message>
        <source>WhiteInk Count:</source>
        <translation>白墨次数:</translation>
    </message>
    <message>
        <source>XMargin:</source>
        <translation>X白边:</translation>
    </message>
    <message>
        <source>YMargin:</source>
        <translation>Y白边:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>ZMargin:</source>
        <translation>Z白边:</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>BarcodeDialog</name>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>1D Barcode</source>
        <translation>一维条码</translation>
    </message>
    <message>
        <source>Add Variable Code</source>
        <translation>添加可变码</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cannot open file: %1</source>
        <translation>无法打开文件：%1</translation>
    </message>
    <message>
        <source>Cannot read Excel file: %1</source>
        <translation>无法读取Excel文件：%1</translation>
    </message>
    <message>
        <source>Cannot read file: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>Code Type</source>
        <translation>码类型</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容:</translation>
    </message>
    <message>
        <source>Data Source</source>
        <translation>数据来源</translation>
    </message>
    <message>
        <source>Dynamic (From File/Row)</source>
        <translation>动态（来自文件/行）</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>文件:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字体:</translation>
    </message>
    <message>
        <source>Foreground</source>
        <translation>前景色</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Line Content</source>
        <translation>行内容</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>QR Code</source>
        <translation>二维码</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Select TXT or Excel file...</source>
        <translation>选择TXT或Excel文件...</translation>
    </message>
    <message>
        <source>Show human-readable text (digits below barcode)</source>
        <translation>显示可读文字（条码下方的数字）</translation>
    </message>
    <message>
        <source>Size (mm)</source>
        <translation>尺寸（mm）</translation>
    </message>
    <message>
        <source>Size (pt):</source>
        <translation>字号（pt）:</translation>
    </message>
    <message>
        <source>Start Row:</source>
        <translation>起始行:</translation>
    </message>
    <message>
        <source>Static (Fixed Content)</source>
        <translation>静态（固定内容）</translation>
    </message>
    <message>
        <source>Symbology</source>
        <translation>码制</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;Excel Files (*.xlsx *.xls);;All Files (*)</source>
        <translation>文本文件 (*.txt);;Excel文件 (*.xlsx *.xls);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Text Properties</source>
        <translation>文字属性</translation>
    </message>
    <message>
        <source>Variable Text</source>
        <translation>可变文字</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Select Foreground Color</source>
        <translation>选择前景色</translation>
    </message>
    <message>
        <source>Select Background Color</source>
        <translation>选择背景色</translation>
    </message>
    <message>
        <source>(no text)</source>
        <translation>（无文字）</translation>
    </message>
    <message>
        <source>Render error</source>
        <translation>生成错误</translation>
    </message>
    <message>
        <source>Cell Content</source>
        <translation>单元格内容</translation>
    </message>
</context>
<context>
    <name>CustomTreeViewControl</name>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
</context>
<context>
    <name>CustomTreeView</name>
    <message>
        <source>Flush</source>
        <translation>刷新</translation>
    </message>
</context>
<context>
    <name>FloatingToolBar</name>
    <message>
        <source>Align bottom</source>
        <translation>底端对齐</translation>
    </message>
    <message>
        <source>Align horizontal center</source>
        <translation>水平居中对齐</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Align top</source>
        <translation>顶端对齐</translation>
    </message>
    <message>
        <source>Align vertical center</source>
        <translation>垂直居中对齐</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <source>Bring to front</source>
        <translation>置于顶层</translation>
    </message>
    <message>
        <source>Collapse the floating toolbar</source>
        <translation>收起浮动工具栏</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Expand the floating toolbar</source>
        <translation>展开浮动工具栏</translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Group selected items</source>
        <translation>组合所选对象</translation>
    </message>
    <message>
        <source>H</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Lock aspect ratio</source>
        <translation>锁定纵横比</translation>
    </message>
    <message>
        <source>M</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Reset scale to 100%</source>
        <translation>缩放复原为100%</translation>
    </message>
    <message>
        <source>Rot: %1</source>
        <translation>旋转: %1</translation>
    </message>
    <message>
        <source>Rotate 90 clockwise</source>
        <translation>顺时针旋转90度</translation>
    </message>
    <message>
        <source>Rotate 90 counter-clockwise</source>
        <translation>逆时针旋转90度</translation>
    </message>
    <message>
        <source>Scale down</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Scale up</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Send to back</source>
        <translation>置于底层</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>取消组合</translation>
    </message>
    <message>
        <source>V</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>X: %1  Y: %2</source>
        <translation>X: %1  Y: %2</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组合</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>MainTopRipManager</name>
    <message>
        <source>Input path error!</source>
        <translation>输入路径错误！</translation>
    </message>
    <message>
        <source>Prs path error!</source>
        <translation>PRS路径错误！</translation>
    </message>
    <message>
        <source>RIP is working</source>
        <translation>RIP正在处理</translation>
    </message>
    <message>
        <source>RIP state error!</source>
        <translation>RIP状态错误！</translation>
    </message>
    <message>
        <source>RIP successful</source>
        <translation>RIP成功</translation>
    </message>
    <message>
        <source>Unsupported input file format</source>
        <translation>不支持的输入文件格式</translation>
    </message>
    <message>
        <source>RIP result error!</source>
        <translation>RIP结果错误！</translation>
    </message>
    <message>
        <source>User cancel</source>
        <translation>用户取消</translation>
    </message>
    <message>
        <source>Input parameter error</source>
        <translation>输入参数错误</translation>
    </message>
    <message>
        <source>No corresponding PRS found</source>
        <translation>未找到对应的PRS</translation>
    </message>
    <message>
        <source>Bad PRS file</source>
        <translation>PRS文件损坏</translation>
    </message>
    <message>
        <source>Failed to open input file</source>
        <translation>打开输入文件失败</translation>
    </message>
    <message>
        <source>Parsing input file failed: input file error</source>
        <translation>解析输入文件失败：输入文件错误</translation>
    </message>
    <message>
        <source>Module busy</source>
        <translation>模块忙</translation>
    </message>
    <message>
        <source>Unsupported command</source>
        <translation>不支持的命令</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>Image driver loading failed</source>
        <translation>图像驱动加载失败</translation>
    </message>
    <message>
        <source>Failed to create output object</source>
        <translation>创建输出对象失败</translation>
    </message>
    <message>
        <source>Failed to load output driver</source>
        <translation>加载输出驱动失败</translation>
    </message>
    <message>
        <source>The required components failed to load</source>
        <translation>所需组件加载失败</translation>
    </message>
    <message>
        <source>Image data reading error</source>
        <translation>图像数据读取错误</translation>
    </message>
    <message>
        <source>Color module failed. The ICC required may not be found</source>
        <translation>色彩模块失败，可能找不到所需的ICC文件</translation>
    </message>
    <message>
        <source>When accessing through HTTP, the job was started successfully, but it is in process</source>
        <translation>通过HTTP访问时，任务已成功启动，正在处理中</translation>
    </message>
    <message>
        <source>Output failed</source>
        <translation>输出失败</translation>
    </message>
</context>
<context>
    <name>RIPSchemeWidget</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Added successfully!</source>
        <translation>添加成功！</translation>
    </message>
    <message>
        <source>Are you sure to delete?</source>
        <translation>确定删除吗？</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>Curve Set</source>
        <translation>曲线设置</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Horizontal DPI:</source>
        <translation>水平DPI:</translation>
    </message>
    <message>
        <source>ICC Path:</source>
        <translation>ICC路径:</translation>
    </message>
    <message>
        <source>ICC add failed!</source>
        <translation>ICC添加失败！</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>No linearization file, should default linearization be used?</source>
        <translation>没有线性化文件，是否使用默认线性化？</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>优化</translation>
    </message>
    <message>
        <source>PRN Bit:</source>
        <translation>PRN位数:</translation>
    </message>
    <message>
        <source>Please select project!</source>
        <translation>请选择方案！</translation>
    </message>
    <message>
        <source>RIP Engine:</source>
        <translation>RIP引擎:</translation>
    </message>
    <message>
        <source>RIP Param Set</source>
        <translation>RIP参数设置</translation>
    </message>
    <message>
        <source>RIP Scheme</source>
        <translation>RIP方案</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Scheme:</source>
        <translation>方案:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Successfully saved!</source>
        <translation>保存成功！</translation>
    </message>
    <message>
        <source>The scheme file %1 cannot be written, nothing was saved!</source>
        <translation>无法写入方案文件 %1，未保存！</translation>
    </message>
    <message>
        <source>The file already exists, do you want to replace it?</source>
        <translation>文件已存在，是否替换？</translation>
    </message>
    <message>
        <source>The folder already exists!</source>
        <translation>文件夹已存在！</translation>
    </message>
    <message>
        <source>The scheme name is not valid!</source>
        <translation>方案名称无效！</translation>
    </message>
    <message>
        <source>Use default linearization file error!</source>
        <translation>使用默认线性化文件失败！</translation>
    </message>
    <message>
        <source>Vertical DPI:</source>
        <translation>垂直DPI:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>ICC File (*.icc *.ICM)</source>
        <translation>ICC文件 (*.icc *.ICM)</translation>
    </message>
    <message>
        <source>The folder does not exist and automatic creation failed!</source>
        <translation>文件夹不存在且自动创建失败！</translation>
    </message>
    <message>
        <source>Failed to change permissions!</source>
        <translation>修改权限失败！</translation>
    </message>
    <message>
        <source>Remove file error!</source>
        <translation>删除文件失败！</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>删除失败！</translation>
    </message>
</context>
<context>
    <name>PictureRefusal</name>
    <message>
        <source>The picture is refused:</source>
        <translation>图片被拒绝：</translation>
    </message>
</context>
<context>
    <name>RipDlg</name>
    <message>
        <source>Auto Print</source>
        <translation>自动添加到任务</translation>
    </message>
    <message>
        <source>Basic Settings</source>
        <translation>基本Rip设置</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>亮度:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Color Cover</source>
        <translation>彩色铺底</translation>
    </message>
    <message>
        <source>Color Density</source>
        <translation>彩色浓度</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>Colourless Cover</source>
        <translation>无色铺底</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>对比度:</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>铺底</translation>
    </message>
    <message>
        <source>Data Sources</source>
        <translation>数据来源</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>浓度</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>正向输出</translation>
    </message>
    <message>
        <source>Height(mm):</source>
        <translation>输出高度(mm):</translation>
    </message>
    <message>
        <source>Horizontal DPI:</source>
        <translation>水平DPI：</translation>
    </message>
    <message>
        <source>Horizontal Zoom:</source>
        <translation>水平缩放：</translation>
    </message>
    <message>
        <source>Image Path:</source>
        <translation>图片路径:</translation>
    </message>
    <message>
        <source>Indentation</source>
        <translation>缩进</translation>
    </message>
    <message>
        <source>Linearization</source>
        <translation>线性化</translation>
    </message>
    <message>
        <source>Lock Aspect Ratio</source>
        <translation>锁定纵横比</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Output Path:</source>
        <translation>输出路径:</translation>
    </message>
    <message>
        <source>PRN Bit:</source>
        <translation>PRN Bit：</translation>
    </message>
    <message>
        <source>Parameter Settings</source>
        <translation>Rip参数设置</translation>
    </message>
    <message>
        <source>RIP Engine:</source>
        <translation>RIP引擎:</translation>
    </message>
    <message>
        <source>RIP Progress:</source>
        <translation>Rip进度:</translation>
    </message>
    <message>
        <source>RIP Set</source>
        <translation>RIP设置</translation>
    </message>
    <message>
        <source>RIP Start</source>
        <translation>RIP开始</translation>
    </message>
    <message>
        <source>RIP State:</source>
        <translation>Rip状态:</translation>
    </message>
    <message>
        <source>RIP completed!</source>
        <translation>RIP完成！</translation>
    </message>
    <message>
        <source>No RIP scheme:</source>
        <translation>没有RIP方案：</translation>
    </message>
    <message>
        <source>RIP scheme &quot;%1&quot; not found:</source>
        <translation>未找到RIP方案“%1”：</translation>
    </message>
    <message>
        <source>ripped at %1 x %2 dpi, %3 bit.</source>
        <translation>已按 %1 x %2 dpi、%3 位输出。</translation>
    </message>
    <message>
        <source>RIP error!</source>
        <translation>RIP错误！</translation>
    </message>
    <message>
        <source>RIP processing!</source>
        <translation>RIP处理中！</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>饱和度:</translation>
    </message>
    <message>
        <source>Scheme Manager</source>
        <translation>方案管理</translation>
    </message>
    <message>
        <source>Screening</source>
        <translation>加网</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Slant Angle:</source>
        <translation>倾斜角度:</translation>
    </message>
    <message>
        <source>Spot</source>
        <translation>专色</translation>
    </message>
    <message>
        <source>Spot 1:</source>
        <translation>白墨1</translation>
    </message>
    <message>
        <source>Spot 2:</source>
        <translation>白墨2</translation>
    </message>
    <message>
        <source>Spot 3:</source>
        <translation>白墨3</translation>
    </message>
    <message>
        <source>Spot 4:</source>
        <translation>白墨4</translation>
    </message>
    <message>
        <source>The Rip.dll load error!</source>
        <translation>Rip.dll加载失败！</translation>
    </message>
    <message>
        <source>The file already exists, do you want to replace it ?</source>
        <translation>文件已存在，是否替换？</translation>
    </message>
    <message>
        <source>The image does not exist, please select again!</source>
        <translation>图片不存在，请重新选择！</translation>
    </message>
    <message>
        <source>The output file directory does not exist, please select again!</source>
        <translation>输出文件目录不存在，请重新选择！</translation>
    </message>
    <message>
        <source>Use Scheme</source>
        <translation>使用RIP方案</translation>
    </message>
    <message>
        <source>Vertical DPI:</source>
        <translation>垂直DPI：</translation>
    </message>
    <message>
        <source>Vertical Zoom:</source>
        <translation>垂直缩放：</translation>
    </message>
    <message>
        <source>White Ink Settings</source>
        <translation>白墨设置</translation>
    </message>
    <message>
        <source>Width(mm):</source>
        <translation>输出宽度(mm):</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>PRN File (*.prn)</source>
        <translation>PRN文件 (*.prn)</translation>
    </message>
    <message>
        <source>RIP in progress, please try again later.</source>
        <translation>正在RIP，请稍后再试。</translation>
    </message>
    <message>
        <source>Please wait for the work to be completed!</source>
        <translation>请等待当前工作完成！</translation>
    </message>
    <message>
        <source>White ink pretreatment</source>
        <translation>白墨预处理</translation>
    </message>
    <message>
        <source>The picture is too large to preview.</source>
        <translation>图片过大，无法预览。</translation>
    </message>
</context>
<context>
    <name>TLPrnFileInfo</name>
    <message>
        <source>Average:</source>
        <translation>平均墨量:</translation>
    </message>
    <message>
        <source>Big:</source>
        <translation>大点:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>色序:</translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation>打印份数:</translation>
    </message>
    <message>
        <source>Ink Cost</source>
        <translation>墨水成本</translation>
    </message>
    <message>
        <source>Ink Count</source>
        <translation>墨量统计</translation>
    </message>
    <message>
        <source>Ink Set</source>
        <translation>墨点设置</translation>
    </message>
    <message>
        <source>Mid:</source>
        <translation>中点:</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>总价格:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>进度:</translation>
    </message>
    <message>
        <source>Small:</source>
        <translation>小点:</translation>
    </message>
    <message>
        <source>Tatal:</source>
        <translation>总墨量:</translation>
    </message>
    <message>
        <source>Unit-price:</source>
        <translation>单价:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>XListWidget</name>
    <message>
        <source>Add Selected</source>
        <translation>添加所选</translation>
    </message>
    <message>
        <source>Are you sure to del?</source>
        <translation>确定删除吗？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation>删除所选</translation>
    </message>
    <message>
        <source>Name Sort</source>
        <translation>按名称排序</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Time Sort</source>
        <translation>按时间排序</translation>
    </message>
    <message>
        <source>Vertical Cut</source>
        <translation>垂直分割</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Horizontal Cut</source>
        <translation>水平分割</translation>
    </message>
</context>
<context>
    <name>curve</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>通道：</translation>
    </message>
    <message>
        <source>Ink set</source>
        <translation>墨量设置</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>cutink</name>
    <message>
        <source>(C) Cyan upper limit [1~100%]</source>
        <translation>(C) 青色上限 [1~100%]</translation>
    </message>
    <message>
        <source>(K) Black upper limit [1~100%]</source>
        <translation>(K) 黑色上限 [1~100%]</translation>
    </message>
    <message>
        <source>(M) Magenta upper limit [1~100%]</source>
        <translation>(M) 品红上限 [1~100%]</translation>
    </message>
    <message>
        <source>(Y) Yellow upper limit [1~100%]</source>
        <translation>(Y) 黄色上限 [1~100%]</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Two-color mixing upper limit [1~200%]</source>
        <translation>双色混合上限 [1~200%]</translation>
    </message>
    <message>
        <source>Upper limit of four-color mixing [1~400%]</source>
        <translation>四色混合上限 [1~400%]</translation>
    </message>
    <message>
        <source>Upper limit of three-color mixing [1~300%]</source>
        <translation>三色混合上限 [1~300%]</translation>
    </message>
    <message>
        <source>Ink limit</source>
        <translation>墨量设置</translation>
    </message>
</context>
<context>
    <name>packageFirmwareWidget</name>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Clean file</source>
        <translation>清洗配置</translation>
    </message>
    <message>
        <source>Config file</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>Device is offline!</source>
        <translation>设备未连接！</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Export failed!</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <source>Export successful!</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <source>Failed to export the bin file!</source>
        <translation>导出bin文件失败！</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Power-on file</source>
        <translation>开机动作</translation>
    </message>
    <message>
        <source>Subconfig file</source>
        <translation>配置切换文件</translation>
    </message>
    <message>
        <source>The cleaning file or configuration file does not exist!</source>
        <translation>清洗配置文件或配置文件不存在！</translation>
    </message>
    <message>
        <source>Wave folder</source>
        <translation>波形文件夹</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>action file</source>
        <translation>动作文件</translation>
    </message>
    <message>
        <source>bin file (*.bin)</source>
        <translation>bin文件 (*.bin)</translation>
    </message>
    <message>
        <source>cfg file</source>
        <translation>cfg文件</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>cfg文件 (*.cfg)</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>xml file (*.xml)</source>
        <translation>xml文件 (*.xml)</translation>
    </message>
</context>
<context>
    <name>QRCodeWid</name>
    <message>
        <source>QR Code</source>
        <translation>条码与二维码</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>旋转:</translation>
    </message>
    <message>
        <source>NCode Mode:</source>
        <translation>纠错模式:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>编码:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>数据:</translation>
    </message>
    <message>
        <source>From File:</source>
        <translation>来自文件</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Add:</source>
        <translation>步长:</translation>
    </message>
    <message>
        <source>QR Height:</source>
        <translation>条形码高度:</translation>
    </message>
    <message>
        <source>QR Size:</source>
        <translation>条形码大小:</translation>
    </message>
    <message>
        <source>Width(mm):</source>
        <translation>宽(mm):</translation>
    </message>
    <message>
        <source>Height(mm):</source>
        <translation>高(mm):</translation>
    </message>
    <message>
        <source>Black(mm):</source>
        <translation>黑框(mm):</translation>
    </message>
    <message>
        <source>White(mm):</source>
        <translation>白边(mm):</translation>
    </message>
    <message>
        <source>X(mm):</source>
        <translation>X(mm):</translation>
    </message>
    <message>
        <source>Y(mm):</source>
        <translation>Y(mm):</translation>
    </message>
    <message>
        <source>Mirror-H</source>
        <translation>水平镜像</translation>
    </message>
    <message>
        <source>Mirror-V</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Clockwise 90</source>
        <translation>顺时针90度</translation>
    </message>
    <message>
        <source>Clockwise 180</source>
        <translation>顺时针180度</translation>
    </message>
    <message>
        <source>Anticlockwise 90</source>
        <translation>逆时针90度</translation>
    </message>
    <message>
        <source>Please enter a whole number:</source>
        <translation>请输入整数：</translation>
    </message>
    <message>
        <source>The data text is too long.</source>
        <translation>数据文字太长。</translation>
    </message>
    <message>
        <source>The logo path is too long.</source>
        <translation>标志路径太长。</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>RipCanvas</name>
    <message>
        <source>Auto layout cancelled: the items do not fit on the current canvas.</source>
        <translation>自动排版已取消：对象放不进当前画布。</translation>
    </message>
    <message>
        <source>Failed to decode the image.</source>
        <translation>图片解码失败。</translation>
    </message>
    <message>
        <source>Failed to load the image file.</source>
        <translation>图片文件加载失败。</translation>
    </message>
    <message>
        <source>Export failed: could not write the output file.</source>
        <translation>导出失败：无法写入输出文件。</translation>
    </message>
    <message>
        <source>Export cancelled: the output is too large. Reduce DPI or size.</source>
        <translation>导出已取消：输出太大，请降低DPI或尺寸。</translation>
    </message>
    <message>
        <source>Export failed: there is no content to export.</source>
        <translation>导出失败：没有可导出的内容。</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <source>Export already in progress.</source>
        <translation>正在导出中。</translation>
    </message>
    <message>
        <source>Failed to open the file.</source>
        <translation>打开文件失败。</translation>
    </message>
    <message>
        <source>Failed to write the file.</source>
        <translation>写入文件失败。</translation>
    </message>
    <message>
        <source>Please select at least one item before aligning.</source>
        <translation>对齐前请至少选择一个对象。</translation>
    </message>
    <message>
        <source>The selected items are too tall to fit the canvas with the current margin and spacing.</source>
        <translation>按当前边距和间距，所选对象太高，放不进画布。</translation>
    </message>
    <message>
        <source>The selected items are too wide to fit the canvas with the current margin and spacing.</source>
        <translation>按当前边距和间距，所选对象太宽，放不进画布。</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>发生未知错误。</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>添加文字</translation>
    </message>
    <message>
        <source>Add Variable Code</source>
        <translation>添加可变码</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Barcode/Text</source>
        <translation>条码/文字</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组合</translation>
    </message>
    <message>
        <source>Crop Image</source>
        <translation>裁剪图片</translation>
    </message>
    <message>
        <source>Raise</source>
        <translation>上移一层</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>下移一层</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Mirror Horizontal</source>
        <translation>水平镜像</translation>
    </message>
    <message>
        <source>Mirror Vertical</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Reset Transform</source>
        <translation>复原变换</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>The pictures of the page are still being read. Export once they show.</source>
        <translation>画布上的图片仍在读取中，请在图片显示后再导出。</translation>
    </message>
    <message>
        <source>Export refused: the memory room cannot hold it.</source>
        <translation>导出被拒绝：内存空间容纳不下。</translation>
    </message>
</context>
<context>
    <name>BarcodeItem</name>
    <message>
        <source>Change Barcode Data</source>
        <translation>更改条码数据</translation>
    </message>
    <message>
        <source>Reload Barcode Data</source>
        <translation>重新加载条码数据</translation>
    </message>
    <message>
        <source>[Error] %1</source>
        <translation>[错误] %1</translation>
    </message>
</context>
<context>
    <name>CanvasDoc</name>
    <message>
        <source>No canvas to save.</source>
        <translation>没有可保存的画布。</translation>
    </message>
    <message>
        <source>Cannot open the file for writing.</source>
        <translation>无法打开文件写入。</translation>
    </message>
    <message>
        <source>No canvas to load into.</source>
        <translation>没有可加载的画布。</translation>
    </message>
    <message>
        <source>Cannot open the file for reading.</source>
        <translation>无法打开文件读取。</translation>
    </message>
    <message>
        <source>The file is not a valid layout document.</source>
        <translation>该文件不是有效的排版文档。</translation>
    </message>
    <message>
        <source>The document was written by a newer version.</source>
        <translation>该文档由更新的版本写成。</translation>
    </message>
    <message>
        <source>The document holds more than %1 items.</source>
        <translation>文档中的元素超过 %1 个。</translation>
    </message>
</context>
<context>
    <name>XlsxIo</name>
    <message>
        <source>File does not exist: %1</source>
        <translation>文件不存在：%1</translation>
    </message>
    <message>
        <source>Cannot open file: %1 (%2)</source>
        <translation>无法打开文件：%1（%2）</translation>
    </message>
    <message>
        <source>A value of the file is longer than %1 characters.</source>
        <translation>文件中有值超过%1个字符。</translation>
    </message>
    <message>
        <source>The file holds more than %1 values.</source>
        <translation>文件的值超过%1个。</translation>
    </message>
    <message>
        <source>The selected file is empty.</source>
        <translation>所选文件为空。</translation>
    </message>
    <message>
        <source>No data found in the first column of the sheet.</source>
        <translation>工作表第一列没有数据。</translation>
    </message>
    <message>
        <source>The file is larger than %1 MiB.</source>
        <translation>文件大于%1 MiB。</translation>
    </message>
    <message>
        <source>The file is not a text file: %1</source>
        <translation>该文件不是文本文件：%1</translation>
    </message>
    <message>
        <source>No data found in the file.</source>
        <translation>文件中没有数据。</translation>
    </message>
    <message>
        <source>Cannot open .xls file: %1</source>
        <translation>无法打开.xls文件：%1</translation>
    </message>
    <message>
        <source>Cannot read the first sheet of the .xls file.</source>
        <translation>无法读取.xls文件的第一个工作表。</translation>
    </message>
    <message>
        <source>The file is not a valid .xlsx file. Only Excel 2007+ format (*.xlsx) is supported.</source>
        <translation>该文件不是有效的.xlsx文件，仅支持Excel 2007及以上格式(*.xlsx)。</translation>
    </message>
    <message>
        <source>The active sheet of the workbook cannot be read.</source>
        <translation>无法读取工作簿的当前工作表。</translation>
    </message>
</context>
<context>
    <name>ColorChannelSlider</name>
    <message>
        <source>color</source>
        <translation>颜色</translation>
    </message>
</context>
<context>
    <name>TrelvoPrinterClassic</name>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检测</translation>
    </message>
    <message>
        <source>Altimetry</source>
        <translation>测高</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清洗</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>闪喷</translation>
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
        <source>Up</source>
        <translation>上升</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下降</translation>
    </message>
    <message>
        <source>XReset</source>
        <translation>X复位</translation>
    </message>
    <message>
        <source>YReset</source>
        <translation>Y复位</translation>
    </message>
    <message>
        <source>ZReset</source>
        <translation>Z复位</translation>
    </message>
    <message>
        <source>Load Board</source>
        <translation>读取板卡</translation>
    </message>
    <message>
        <source>Save Board</source>
        <translation>保存板卡</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Sel Station:</source>
        <translation>工位选择:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Add image to canvas</source>
        <translation>向画布添加图片</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Add text to canvas</source>
        <translation>向画布添加文字</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <source>Add a barcode, QR code, or variable text item</source>
        <translation>添加条码、二维码或可变文字</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete selected items</source>
        <translation>删除所选对象</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>排版</translation>
    </message>
    <message>
        <source>Auto-arrange items</source>
        <translation>自动排列对象</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>画布</translation>
    </message>
    <message>
        <source>Canvas size</source>
        <translation>画布大小</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分割</translation>
    </message>
    <message>
        <source>Split into N pieces</source>
        <translation>分割为N份</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>矩阵</translation>
    </message>
    <message>
        <source>Matrix duplicate</source>
        <translation>矩阵复制</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>RIP Settings</source>
        <translation>RIP设置</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>Ink:</source>
        <translation>墨水:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Deepth:</source>
        <translation>深度:</translation>
    </message>
    <message>
        <source>Start Pos:</source>
        <translation>起始位置:</translation>
    </message>
    <message>
        <source>AXMargin:</source>
        <translation>AX白边:</translation>
    </message>
    <message>
        <source>AYMargin:</source>
        <translation>AY白边:</translation>
    </message>
    <message>
        <source>XMargin:</source>
        <translation>X白边:</translation>
    </message>
    <message>
        <source>YMargin:</source>
        <translation>Y白边:</translation>
    </message>
    <message>
        <source>Margin Enable</source>
        <translation>白边设置</translation>
    </message>
    <message>
        <source>real width:</source>
        <translation>实际宽度:</translation>
    </message>
    <message>
        <source>real height:</source>
        <translation>实际高度:</translation>
    </message>
    <message>
        <source>Print files</source>
        <translation>打印文件</translation>
    </message>
    <message>
        <source>Picture files</source>
        <translation>图片文件</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>低速</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中速</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>To Left</source>
        <translation>向左</translation>
    </message>
    <message>
        <source>To Right</source>
        <translation>向右</translation>
    </message>
    <message>
        <source>Bi-Dir</source>
        <translation>双向</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步进</translation>
    </message>
    <message>
        <source>SContinue</source>
        <translation>连续</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>普通均匀</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>加强</translation>
    </message>
    <message>
        <source>Ink mode</source>
        <translation>墨量模式</translation>
    </message>
    <message>
        <source>Plus Even</source>
        <translation>加强均匀</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Right Side</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Left Side</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>两侧</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>状态条</translation>
    </message>
    <message>
        <source>Groove</source>
        <translation>闪喷槽</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Clean action</source>
        <translation>清洗动作</translation>
    </message>
    <message>
        <source>Print Time</source>
        <translation>打印时间</translation>
    </message>
    <message>
        <source>Print count</source>
        <translation>打印次数</translation>
    </message>
    <message>
        <source>M1</source>
        <translation>M1</translation>
    </message>
    <message>
        <source>M2</source>
        <translation>M2</translation>
    </message>
    <message>
        <source>M3</source>
        <translation>M3</translation>
    </message>
    <message>
        <source>Normal Print</source>
        <translation>常规打印</translation>
    </message>
    <message>
        <source>One W-RGB</source>
        <translation>单头白彩</translation>
    </message>
    <message>
        <source>One cylinder</source>
        <translation>单头圆柱</translation>
    </message>
    <message>
        <source>Two cylinder</source>
        <translation>双头圆柱</translation>
    </message>
    <message>
        <source>Two Section</source>
        <translation>双头分段</translation>
    </message>
    <message>
        <source>Two W-RGB-</source>
        <translation>双头白彩油</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>16 Column</source>
        <translation>16整列</translation>
    </message>
    <message>
        <source>256 Random</source>
        <translation>256随机</translation>
    </message>
    <message>
        <source>256 Column</source>
        <translation>256整列</translation>
    </message>
    <message>
        <source>16 Serration</source>
        <translation>16锯齿</translation>
    </message>
    <message>
        <source>Old Eclosion</source>
        <translation>老羽化</translation>
    </message>
    <message>
        <source>Convention</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Irre-Spiral</source>
        <translation>不规则螺旋</translation>
    </message>
    <message>
        <source>Bottle</source>
        <translation>酒瓶</translation>
    </message>
    <message>
        <source>Step Cylinder</source>
        <translation>步进圆柱</translation>
    </message>
    <message>
        <source>Step Cone</source>
        <translation>步进圆锥</translation>
    </message>
    <message>
        <source>B Start</source>
        <translation>B工位启动</translation>
    </message>
    <message>
        <source>A Start</source>
        <translation>A工位启动</translation>
    </message>
    <message>
        <source>AB Start</source>
        <translation>AB工位启动</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>MEIJI</source>
        <translation>MEIJI</translation>
    </message>
    <message>
        <source>FASTUS</source>
        <translation>FASTUS</translation>
    </message>
    <message>
        <source>manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Original path</source>
        <translation>原路径</translation>
    </message>
    <message>
        <source>Dpi</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Start print time</source>
        <translation>开始打印时间</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>幅数</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Describe</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Data time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>喷头</translation>
    </message>
    <message>
        <source>X-Left</source>
        <translation>X左</translation>
    </message>
    <message>
        <source>X-Right</source>
        <translation>X右</translation>
    </message>
    <message>
        <source>Y-</source>
        <translation>Y</translation>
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
        <source>All Head</source>
        <translation>全部喷头</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Show or hide ruler</source>
        <translation>显示或隐藏标尺</translation>
    </message>
    <message>
        <source>Show or hide floating toolbar</source>
        <translation>显示或隐藏浮动工具栏</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>Open_2</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>initialization</source>
        <translation>初始化</translation>
    </message>
    <message>
        <source>Clean head</source>
        <translation>清洗喷头</translation>
    </message>
    <message>
        <source>Print file</source>
        <translation>打印文件</translation>
    </message>
    <message>
        <source>Flash is open</source>
        <translation>闪喷已打开</translation>
    </message>
    <message>
        <source>Flash is closed</source>
        <translation>闪喷已关闭</translation>
    </message>
    <message>
        <source>Print test file</source>
        <translation>打印测试图</translation>
    </message>
    <message>
        <source>board connection</source>
        <translation>板卡连接</translation>
    </message>
    <message>
        <source>Y end motion stop</source>
        <translation>Y向终点运动停止</translation>
    </message>
    <message>
        <source>Y-home reset stop</source>
        <translation>Y原点复位停止</translation>
    </message>
    <message>
        <source>Z end motion stop</source>
        <translation>Z向终点运动停止</translation>
    </message>
    <message>
        <source>Z-home reset stop</source>
        <translation>Z原点复位停止</translation>
    </message>
    <message>
        <source>X motor reset stop</source>
        <translation>X电机复位停止</translation>
    </message>
    <message>
        <source>Y motor reset stop</source>
        <translation>Y电机复位停止</translation>
    </message>
    <message>
        <source>Z motor reset stop</source>
        <translation>Z电机复位停止</translation>
    </message>
    <message>
        <source>X motor left shift execution</source>
        <translation>X电机左移执行</translation>
    </message>
    <message>
        <source>X motor left shift stop</source>
        <translation>X电机左移停止</translation>
    </message>
    <message>
        <source>X motor right shift execution</source>
        <translation>X电机右移执行</translation>
    </message>
    <message>
        <source>X motor right shift stop</source>
        <translation>X电机右移停止</translation>
    </message>
    <message>
        <source>X-home reset execution</source>
        <translation>X原点复位执行</translation>
    </message>
    <message>
        <source>Y end motion execution</source>
        <translation>Y向终点运动执行</translation>
    </message>
    <message>
        <source>Y origin motion execution</source>
        <translation>Y向原点运动执行</translation>
    </message>
    <message>
        <source>Y origin motion stop</source>
        <translation>Y向原点运动停止</translation>
    </message>
    <message>
        <source>Y-home reset execution</source>
        <translation>Y原点复位执行</translation>
    </message>
    <message>
        <source>Z end motion execution</source>
        <translation>Z向终点运动执行</translation>
    </message>
    <message>
        <source>Z origin motion execution</source>
        <translation>Z向原点运动执行</translation>
    </message>
    <message>
        <source>Z origin motion stop</source>
        <translation>Z向原点运动停止</translation>
    </message>
    <message>
        <source>Z-home reset execution</source>
        <translation>Z原点复位执行</translation>
    </message>
    <message>
        <source>Printing system startup</source>
        <translation>打印系统启动</translation>
    </message>
    <message>
        <source>Software startup initialization</source>
        <translation>软件启动初始化</translation>
    </message>
    <message>
        <source>Software reinitialization action</source>
        <translation>软件重新初始化动作</translation>
    </message>
    <message>
        <source>Wait for the board initialization to complete</source>
        <translation>等待板卡初始化完成</translation>
    </message>
    <message>
        <source>The printing operation stops</source>
        <translation>打印操作停止</translation>
    </message>
    <message>
        <source>The Head stops inking</source>
        <translation>喷头停止出墨</translation>
    </message>
    <message>
        <source>USB communication lost and reconnected</source>
        <translation>USB通信断开并重新连接</translation>
    </message>
    <message>
        <source>The Gigabit network board card is powered off and reconnected</source>
        <translation>千兆网络板卡断电并重新连接</translation>
    </message>
    <message>
        <source>Connection succeeded</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>Online successfully</source>
        <translation>联机成功</translation>
    </message>
    <message>
        <source>Standby</source>
        <translation>待机</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>正在打印</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>初始化</translation>
    </message>
    <message>
        <source>Add ink</source>
        <translation>注墨</translation>
    </message>
    <message>
        <source>The car moves to the end</source>
        <translation>小车向终点移动</translation>
    </message>
    <message>
        <source>The car moves to the origin</source>
        <translation>小车向原点移动</translation>
    </message>
    <message>
        <source>In feed</source>
        <translation>进料中</translation>
    </message>
    <message>
        <source>Out feed</source>
        <translation>退料中</translation>
    </message>
    <message>
        <source>Z Motor up</source>
        <translation>Z电机上升</translation>
    </message>
    <message>
        <source>Z Motor down</source>
        <translation>Z电机下降</translation>
    </message>
    <message>
        <source>Altimetry working</source>
        <translation>正在测高</translation>
    </message>
    <message>
        <source>X-Reset</source>
        <translation>X复位</translation>
    </message>
    <message>
        <source>Z-Home</source>
        <translation>Z回原点</translation>
    </message>
    <message>
        <source>Y-Home</source>
        <translation>Y回原点</translation>
    </message>
    <message>
        <source>Dampness in progress</source>
        <translation>正在保湿</translation>
    </message>
    <message>
        <source>Cut in progress</source>
        <translation>正在裁切</translation>
    </message>
    <message>
        <source>Locate in progress</source>
        <translation>正在定位</translation>
    </message>
    <message>
        <source>Pumping ink</source>
        <translation>正在抽墨</translation>
    </message>
    <message>
        <source>Pumping waste ink</source>
        <translation>正在抽废墨</translation>
    </message>
    <message>
        <source>Scraping ink</source>
        <translation>正在刮墨</translation>
    </message>
    <message>
        <source>It's flashing</source>
        <translation>正在闪喷</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>已连接！</translation>
    </message>
    <message>
        <source>Disconnected!</source>
        <translation>已断开！</translation>
    </message>
    <message>
        <source>Device not connected!</source>
        <translation>设备未连接！</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>上传中</translation>
    </message>
    <message>
        <source>Printing:%1%</source>
        <translation>打印中:%1%</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Canceled:%1%</source>
        <translation>已取消:%1%</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Exporting:</source>
        <translation>导出中:</translation>
    </message>
    <message>
        <source>export finished</source>
        <translation>导出完成</translation>
    </message>
    <message>
        <source>riping:</source>
        <translation>RIP中:</translation>
    </message>
    <message>
        <source>rip finished</source>
        <translation>RIP完成</translation>
    </message>
    <message>
        <source>rip failed</source>
        <translation>RIP失败</translation>
    </message>
    <message>
        <source>rip busy</source>
        <translation>RIP忙</translation>
    </message>
    <message>
        <source>rip refused</source>
        <translation>RIP被拒绝</translation>
    </message>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>information!</source>
        <translation>提示！</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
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
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Are you sure to cancel?</source>
        <translation>确定取消吗？</translation>
    </message>
    <message>
        <source>Are you sure to reboot?</source>
        <translation>确定重启吗？</translation>
    </message>
    <message>
        <source>Are you sure to exit?</source>
        <translation>确定退出吗？</translation>
    </message>
    <message>
        <source>Backup parameters error!</source>
        <translation>参数备份失败！</translation>
    </message>
    <message>
        <source>Backup parameters succeeded!</source>
        <translation>参数备份成功！</translation>
    </message>
    <message>
        <source>Parameters saved on this computer only: the printer is not connected. They will be written to the printer when it is connected again.</source>
        <translation>参数仅保存在本电脑上：打印机未连接。打印机再次连接后将写入打印机。</translation>
    </message>
    <message>
        <source>Parameters saved on this computer.</source>
        <translation>参数已保存在本电脑上。</translation>
    </message>
    <message>
        <source>Parameters saved while the printer was away were written to the printer.</source>
        <translation>打印机断开期间保存的参数已写入打印机。</translation>
    </message>
    <message>
        <source>Parameters saved while the printer was away could not be written to the printer (result %1). This computer's copy is kept; it will be written when the printer is connected again.</source>
        <translation>打印机断开期间保存的参数未能写入打印机（结果 %1）。已保留本电脑上的参数，打印机再次连接后将写入。</translation>
    </message>
    <message>
        <source>Clear the board's service area (64 KiB of flash at 0x20000)?</source>
        <translation>清除板卡的服务区（0x20000处64 KiB的Flash）吗？</translation>
    </message>
    <message>
        <source>The board's service area was cleared.</source>
        <translation>板卡的服务区已清除。</translation>
    </message>
    <message>
        <source>The board's service area was not cleared: the board refused the transfer (%1).</source>
        <translation>板卡的服务区未清除：板卡拒绝了传输（%1）。</translation>
    </message>
    <message>
        <source>The board's service area was not cleared: the end of the transfer could not be read (%1).</source>
        <translation>板卡的服务区未清除：无法读取传输是否结束（%1）。</translation>
    </message>
    <message>
        <source>The board's service area was not cleared: the board ended the transfer at %1 %.</source>
        <translation>板卡的服务区未清除：板卡在 %1 % 时结束了传输。</translation>
    </message>
    <message>
        <source>The board's service area was not cleared: the transfer was stopped after %1 ms.</source>
        <translation>板卡的服务区未清除：传输在 %1 毫秒后被停止。</translation>
    </message>
    <message>
        <source>RIP in progress, please try again later.</source>
        <translation>正在RIP，请稍后再试。</translation>
    </message>
    <message>
        <source>Failed to open special prn file!</source>
        <translation>打开特殊PRN文件失败！</translation>
    </message>
    <message>
        <source>File header structure data invalid!</source>
        <translation>文件头结构数据无效！</translation>
    </message>
    <message>
        <source>The parameter file was not switched: %1 cannot be written.</source>
        <translation>参数文件未切换：无法写入 %1。</translation>
    </message>
    <message>
        <source>The waveform folder and cleaning file of the parameter file were not stored: %1 cannot be written.</source>
        <translation>参数文件的波形文件夹和清洗文件未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>Invalid parameter!</source>
        <translation>参数无效！</translation>
    </message>
    <message>
        <source>The picture is too large to preview.</source>
        <translation>图片过大，无法预览。</translation>
    </message>
    <message>
        <source>Is continue print last file?</source>
        <translation>是否继续打印上次的文件？</translation>
    </message>
    <message>
        <source>Password error, please re-enter.</source>
        <translation>密码错误，请重新输入。</translation>
    </message>
    <message>
        <source>Please save the settings!</source>
        <translation>请保存设置！</translation>
    </message>
    <message>
        <source>The task is no longer in the task list, its settings were not saved.</source>
        <translation>该任务已不在任务列表中，其设置未保存。</translation>
    </message>
    <message>
        <source>The task is no longer in the task list, nothing was printed.</source>
        <translation>该任务已不在任务列表中，未打印任何内容。</translation>
    </message>
    <message>
        <source>Save failed!</source>
        <translation>保存失败！</translation>
    </message>
    <message>
        <source>Saved successfully!</source>
        <translation>保存成功！</translation>
    </message>
    <message>
        <source>Saving configuration to board. Do not operate.</source>
        <translation>正在保存配置到板卡，请勿操作。</translation>
    </message>
    <message>
        <source>The current task is printing, please wait.</source>
        <translation>当前任务正在打印，请稍候。</translation>
    </message>
    <message>
        <source>The folder's path is too long for the configuration.</source>
        <translation>文件夹路径太长，配置中放不下。</translation>
    </message>
    <message>
        <source>The print file must not be lower than 100mm!</source>
        <translation>打印文件不能小于100mm！</translation>
    </message>
    <message>
        <source>The segmentation task is in progress, please wait!</source>
        <translation>正在分割任务，请稍候！</translation>
    </message>
    <message>
        <source>The print file not exit!</source>
        <translation>打印文件不存在！</translation>
    </message>
    <message>
        <source>The task list is full, please delete a task first.</source>
        <translation>任务列表已满，请先删除任务。</translation>
    </message>
    <message>
        <source>The print file %1 is shorter than its header says and was not added.</source>
        <translation>打印文件 %1 比其文件头所述的短，未添加。</translation>
    </message>
    <message>
        <source>The print file %1 states a resolution or size of 0 and was not added.</source>
        <translation>打印文件 %1 的文件头中分辨率或尺寸为 0，未添加。</translation>
    </message>
    <message>
        <source>The print file %1 is longer than its header says and was not added.</source>
        <translation>打印文件 %1 比其文件头所述的长，未添加。</translation>
    </message>
    <message>
        <source>The print file %1 states a raster layout the printer cannot print and was not added.</source>
        <translation>打印文件 %1 的文件头所述的点阵布局打印机无法打印，未添加。</translation>
    </message>
    <message>
        <source>The print file %1 has no whole header and was not added.</source>
        <translation>打印文件 %1 的文件头不完整，未添加。</translation>
    </message>
    <message>
        <source>The print file %1 cannot be read and was not added.</source>
        <translation>打印文件 %1 无法读取，未添加。</translation>
    </message>
    <message>
        <source>The print file %1 now states a resolution or size of 0 and was not printed.</source>
        <translation>打印文件 %1 的文件头现在所述的分辨率或尺寸为 0，未打印。</translation>
    </message>
    <message>
        <source>The print file %1 now states a raster layout the printer cannot print and was not printed.</source>
        <translation>打印文件 %1 的文件头现在所述的点阵布局打印机无法打印，未打印。</translation>
    </message>
    <message>
        <source>The print file %1 is now shorter than its header says and was not printed.</source>
        <translation>打印文件 %1 现在比其文件头所述的短，未打印。</translation>
    </message>
    <message>
        <source>The print file %1 is now longer than its header says and was not printed.</source>
        <translation>打印文件 %1 现在比其文件头所述的长，未打印。</translation>
    </message>
    <message>
        <source>The print file %1 no longer has a whole header and was not printed.</source>
        <translation>打印文件 %1 的文件头已不完整，未打印。</translation>
    </message>
    <message>
        <source>The print file %1 is gone or cannot be read and was not printed.</source>
        <translation>打印文件 %1 已不存在或无法读取，未打印。</translation>
    </message>
    <message>
        <source>Print hot folder</source>
        <translation>打印热文件夹</translation>
    </message>
    <message>
        <source>The print hot folder %1 cannot be read. Its jobs wait until it can be read again.</source>
        <translation>无法读取打印热文件夹 %1。其中的任务将等待，直到可以再次读取。</translation>
    </message>
    <message>
        <source>The image hot folder %1 cannot be read. Its pictures wait until it can be read again.</source>
        <translation>无法读取图片热文件夹 %1。其中的图片将等待，直到可以再次读取。</translation>
    </message>
    <message>
        <source>The print file %1 waits in the folder the print hot folder named before and is not printed. It is printed if the print hot folder names that folder again.</source>
        <translation>打印文件 %1 在打印热文件夹之前指定的文件夹中等待，未打印。打印热文件夹再次指定该文件夹时将打印它。</translation>
    </message>
    <message>
        <source>The picture %1 waits in the folder the image hot folder named before and is not ripped. It is ripped if the image hot folder names that folder again.</source>
        <translation>图片 %1 在图片热文件夹之前指定的文件夹中等待，未 RIP。图片热文件夹再次指定该文件夹时将 RIP 它。</translation>
    </message>
    <message>
        <source>RIP error!</source>
        <translation>RIP错误！</translation>
    </message>
    <message>
        <source>Image hot folder</source>
        <translation>图片热文件夹</translation>
    </message>
    <message>
        <source>The picture %1 in the image hot folder is set aside and not ripped again: the program stopped while it was ripping this file.</source>
        <translation>图片热文件夹中的图片 %1 已被搁置，不再 RIP：程序在 RIP 此文件时停止了。</translation>
    </message>
    <message>
        <source>The print file %1 in the print hot folder is set aside and not printed again: the program stopped while it was sending this file.</source>
        <translation>打印热文件夹中的打印文件 %1 已被搁置，不再打印：程序在发送此文件时停止了。</translation>
    </message>
    <message>
        <source>The picture %1 in the image hot folder cannot be ripped and was not printed: %2</source>
        <translation>图片热文件夹中的图片 %1 无法 RIP，未打印：%2</translation>
    </message>
    <message>
        <source>The print file %1 in the print hot folder was still not whole after 5 minutes and was not added. It is taken when it changes.</source>
        <translation>打印热文件夹中的打印文件 %1 在 5 分钟后仍不完整，未添加。文件改变后将再次处理。</translation>
    </message>
    <message>
        <source>The print file %1 in the print hot folder was being written again when it was to print and was not printed. It is taken again once whole.</source>
        <translation>打印热文件夹中的打印文件 %1 在轮到打印时正在被重新写入，未打印。文件完整后将再次处理。</translation>
    </message>
    <message>
        <source>The print file %1 in the print hot folder was gone before its turn and was not printed.</source>
        <translation>打印热文件夹中的打印文件 %1 在轮到打印之前已不存在，未打印。</translation>
    </message>
    <message>
        <source>The print file %1 in the print hot folder was printed but cannot be removed. It is kept and not printed again.</source>
        <translation>打印热文件夹中的打印文件 %1 已打印，但无法删除。该文件保留，不会再次打印。</translation>
    </message>
    <message>
        <source>The print file %1 changed as it was sent to the printer; its print was stopped.</source>
        <translation>打印文件 %1 在发送到打印机时发生了变化，其打印已停止。</translation>
    </message>
    <message>
        <source>Do you want to print directly?</source>
        <translation>是否直接打印？</translation>
    </message>
    <message>
        <source>Task list is empty, please add task.</source>
        <translation>任务列表为空，请添加任务。</translation>
    </message>
    <message>
        <source>The board refused the print task (code %1).</source>
        <translation>板卡拒绝了打印任务（代码 %1）。</translation>
    </message>
    <message>
        <source>The printer is cleaning, please print when the cleaning has ended.</source>
        <translation>打印机正在清洗，请在清洗结束后再打印。</translation>
    </message>
    <message>
        <source>The printer is being updated, please print when the update has ended.</source>
        <translation>打印机正在更新，请在更新结束后再打印。</translation>
    </message>
    <message>
        <source>The board refused to stop the print (code %1).</source>
        <translation>板卡拒绝了停止打印（代码 %1）。</translation>
    </message>
    <message>
        <source>The board refused to switch the flash spraying (code %1).</source>
        <translation>板卡拒绝了切换闪喷（代码 %1）。</translation>
    </message>
    <message>
        <source>A layout export is in progress, please try again later.</source>
        <translation>正在导出版面，请稍后再试。</translation>
    </message>
    <message>
        <source>The network adapter is being changed, please try again later.</source>
        <translation>正在更改网卡设置，请稍后再试。</translation>
    </message>
    <message>
        <source>A downloaded picture is being checked, please try again later.</source>
        <translation>正在检查下载的图片，请稍后再试。</translation>
    </message>
    <message>
        <source>The board's service area is being cleared, please try again later.</source>
        <translation>正在清除板卡服务区，请稍后再试。</translation>
    </message>
    <message>
        <source>A print file is being cut, please try again later.</source>
        <translation>正在切分打印文件，请稍后再试。</translation>
    </message>
    <message>
        <source>The program is ending, nothing new is started.</source>
        <translation>程序正在退出，不再开始新的工作。</translation>
    </message>
    <message>
        <source>The program is restarting, nothing new is started.</source>
        <translation>程序正在重启，不再开始新的工作。</translation>
    </message>
    <message>
        <source>The program ends once %1 has ended.</source>
        <translation>%1结束后程序将退出。</translation>
    </message>
    <message>
        <source>The program restarts once %1 has ended.</source>
        <translation>%1结束后程序将重启。</translation>
    </message>
    <message>
        <source>the firmware update</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>the print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>the RIP dialog's job</source>
        <translation>RIP窗口的任务</translation>
    </message>
    <message>
        <source>the MainTop job</source>
        <translation>MainTop任务</translation>
    </message>
    <message>
        <source>the layout export</source>
        <translation>版面导出</translation>
    </message>
    <message>
        <source>the network change</source>
        <translation>网卡设置更改</translation>
    </message>
    <message>
        <source>the picture check</source>
        <translation>图片检查</translation>
    </message>
    <message>
        <source>the service action</source>
        <translation>服务操作</translation>
    </message>
    <message>
        <source>the print file's cut</source>
        <translation>打印文件切分</translation>
    </message>
    <message>
        <source>The task read error!</source>
        <translation>读取任务失败！</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>Please select a task as the positioning template!</source>
        <translation>请选择一个任务作为定位模板！</translation>
    </message>
    <message>
        <source>The task file not exit!</source>
        <translation>任务文件不存在！</translation>
    </message>
    <message>
        <source>Preview path</source>
        <translation>预览路径</translation>
    </message>
    <message>
        <source>Reading data failed, please check the scanner!</source>
        <translation>读取数据失败，请检查扫描仪！</translation>
    </message>
    <message>
        <source>File open failed!</source>
        <translation>打开文件失败！</translation>
    </message>
    <message>
        <source>Read Board Error! Please Check The Board.</source>
        <translation>读取板卡失败！请检查板卡。</translation>
    </message>
    <message>
        <source>Read Board Success!</source>
        <translation>读取板卡成功！</translation>
    </message>
    <message>
        <source>Please wait while saving parameters!</source>
        <translation>正在保存参数，请稍候！</translation>
    </message>
    <message>
        <source>Printing action is in progress!</source>
        <translation>正在执行打印动作！</translation>
    </message>
    <message>
        <source>The data error !</source>
        <translation>数据错误！</translation>
    </message>
    <message>
        <source>Data modification successful !</source>
        <translation>数据修改成功！</translation>
    </message>
    <message>
        <source>Data modification failed !</source>
        <translation>数据修改失败！</translation>
    </message>
    <message>
        <source>The sketcher does not exist</source>
        <translation>测绘工具不存在</translation>
    </message>
    <message>
        <source>Altimetry execution completed!</source>
        <translation>测高完成！</translation>
    </message>
    <message>
        <source> DPI</source>
        <translation> DPI</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>添加文字</translation>
    </message>
    <message>
        <source>Add Variable Code</source>
        <translation>添加可变码</translation>
    </message>
    <message>
        <source>Allow 90 degree rotation for better fit</source>
        <translation>允许旋转90度以便更好放置</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Auto (highest image DPI)</source>
        <translation>自动（图片最高DPI）</translation>
    </message>
    <message>
        <source>Auto Layout</source>
        <translation>自动排版</translation>
    </message>
    <message>
        <source>Auto layout cancelled: the items do not fit on the current canvas.</source>
        <translation>自动排版已取消：对象放不进当前画布。</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>CMYK (print)</source>
        <translation>CMYK（打印）</translation>
    </message>
    <message>
        <source>Cannot open the layout.</source>
        <translation>无法打开排版文档。</translation>
    </message>
    <message>
        <source>Canvas Margin:</source>
        <translation>画布边距:</translation>
    </message>
    <message>
        <source>Canvas Size</source>
        <translation>画布大小</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色:</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>列数:</translation>
    </message>
    <message>
        <source>Content bounds</source>
        <translation>内容范围</translation>
    </message>
    <message>
        <source>Content: %1 x %2 mm
Output: %3 x %4 px  (%5 x %6 mm @ %7 DPI)</source>
        <translation>内容：%1 x %2 mm
输出：%3 x %4 px（%5 x %6 mm @ %7 DPI）</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Edit Variable Code</source>
        <translation>编辑可变码</translation>
    </message>
    <message>
        <source>Enter text...</source>
        <translation>输入文字...</translation>
    </message>
    <message>
        <source>Export Settings</source>
        <translation>导出设置</translation>
    </message>
    <message>
        <source>Export already in progress.</source>
        <translation>正在导出中。</translation>
    </message>
    <message>
        <source>Export failed: could not write the output file.</source>
        <translation>导出失败：无法写入输出文件。</translation>
    </message>
    <message>
        <source>Export outline instead of image</source>
        <translation>导出轮廓而不是图像</translation>
    </message>
    <message>
        <source>Export region:</source>
        <translation>导出区域:</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>正在导出...</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字体:</translation>
    </message>
    <message>
        <source>H Spacing:</source>
        <translation>水平间距:</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.bmp *.tiff *.tif)</source>
        <translation>图片 (*.png *.jpg *.bmp *.tiff *.tif)</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Item Spacing:</source>
        <translation>对象间距:</translation>
    </message>
    <message>
        <source>Largest side first (default)</source>
        <translation>最长边优先（默认）</translation>
    </message>
    <message>
        <source>Layout documents (*.rpldoc);;All files (*)</source>
        <translation>排版文档 (*.rpldoc);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Matrix Duplicate</source>
        <translation>矩阵复制</translation>
    </message>
    <message>
        <source>Open layout</source>
        <translation>打开排版</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <source>Outline:</source>
        <translation>轮廓:</translation>
    </message>
    <message>
        <source>Please select at least one item before aligning.</source>
        <translation>对齐前请至少选择一个对象。</translation>
    </message>
    <message>
        <source>RGB (with alpha)</source>
        <translation>RGB（带透明度）</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>行数:</translation>
    </message>
    <message>
        <source>Save layout</source>
        <translation>保存排版</translation>
    </message>
    <message>
        <source>Select Images</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>Sort order:</source>
        <translation>排序方式:</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>样式:</translation>
    </message>
    <message>
        <source>TIFF Files (*.tif *.tiff)</source>
        <translation>TIFF文件 (*.tif *.tiff)</translation>
    </message>
    <message>
        <source>Tallest first</source>
        <translation>最高优先</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字:</translation>
    </message>
    <message>
        <source>The canvas is empty!</source>
        <translation>画布为空！</translation>
    </message>
    <message>
        <source>V Spacing:</source>
        <translation>垂直间距:</translation>
    </message>
    <message>
        <source>Whole canvas</source>
        <translation>整个画布</translation>
    </message>
    <message>
        <source>Choose Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>Split Item</source>
        <translation>分割对象</translation>
    </message>
    <message>
        <source>Pieces:</source>
        <translation>份数:</translation>
    </message>
    <message>
        <source>Some content lies outside the canvas. It will be clipped. Continue?</source>
        <translation>部分内容在画布之外，将被裁掉。是否继续？</translation>
    </message>
    <message>
        <source>Missing images</source>
        <translation>缺少图片</translation>
    </message>
    <message>
        <source>Some source images could not be found.</source>
        <translation>部分源图片找不到。</translation>
    </message>
    <message>
        <source>Print Start</source>
        <translation>开始打印</translation>
    </message>
    <message>
        <source>Print Pause</source>
        <translation>暂停打印</translation>
    </message>
    <message>
        <source>Print Stop</source>
        <translation>停止打印</translation>
    </message>
    <message>
        <source>Print Continue</source>
        <translation>继续打印</translation>
    </message>
    <message>
        <source>Del Task</source>
        <translation>删除任务</translation>
    </message>
    <message>
        <source>Clear All Task</source>
        <translation>清空所有任务</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>文件信息</translation>
    </message>
    <message>
        <source>Add To Task</source>
        <translation>添加到任务</translation>
    </message>
    <message>
        <source>X(mm):</source>
        <translation>X(mm):</translation>
    </message>
    <message>
        <source>Y(mm):</source>
        <translation>Y(mm):</translation>
    </message>
    <message>
        <source>Failed to read the configuration from the device. Nothing was saved.</source>
        <translation>无法从设备读取配置参数。未保存任何内容。</translation>
    </message>
    <message>
        <source>Failed to save the configuration to the device.</source>
        <translation>配置参数保存到设备失败。</translation>
    </message>
    <message>
        <source>Set IP failed!</source>
        <translation>设置IP失败！</translation>
    </message>
    <message>
        <source>the adapter name is not acceptable</source>
        <translation>网卡名称不可用</translation>
    </message>
    <message>
        <source>the adapters cannot be listed</source>
        <translation>无法列出网卡</translation>
    </message>
    <message>
        <source>adapter %1 is no longer there; nothing was changed</source>
        <translation>网卡 %1 已不存在；未作任何更改</translation>
    </message>
    <message>
        <source>the IP address %1 is not acceptable</source>
        <translation>IP地址 %1 不可用</translation>
    </message>
    <message>
        <source>the subnet mask %1 is not acceptable</source>
        <translation>子网掩码 %1 不可用</translation>
    </message>
    <message>
        <source>the gateway %1 is not acceptable</source>
        <translation>网关 %1 不可用</translation>
    </message>
    <message>
        <source>gateway %1 is outside the subnet %2 of IP address %3</source>
        <translation>网关 %1 不在IP地址 %3 的子网 %2 内</translation>
    </message>
    <message>
        <source>gateway %1 is the IP address itself</source>
        <translation>网关 %1 就是IP地址本身</translation>
    </message>
    <message>
        <source>gateway %1 is the network address of the subnet %2</source>
        <translation>网关 %1 是子网 %2 的网络地址</translation>
    </message>
    <message>
        <source>gateway %1 is the broadcast address of the subnet %2</source>
        <translation>网关 %1 是子网 %2 的广播地址</translation>
    </message>
    <message>
        <source>the IP address %1 is already held by adapter %2</source>
        <translation>IP地址 %1 已被网卡 %2 使用</translation>
    </message>
    <message>
        <source>the present settings of adapter %1 cannot be read</source>
        <translation>无法读取网卡 %1 当前的设置</translation>
    </message>
    <message>
        <source>adapter %1 holds %2, which a failed change could not give back: the change is refused</source>
        <translation>网卡 %1 有%2，修改失败时无法恢复，因此拒绝修改</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1和%2</translation>
    </message>
    <message>
        <source>the peer address %1 peer %2</source>
        <translation>地址 %1（对端 %2）</translation>
    </message>
    <message>
        <source>the address %1 with the anycast address %2</source>
        <translation>地址 %1（任播地址 %2）</translation>
    </message>
    <message>
        <source>the address %1 with the flag %2</source>
        <translation>地址 %1（标志 %2）</translation>
    </message>
    <message>
        <source>the address %1 with the setting %2</source>
        <translation>地址 %1（设置项 %2）</translation>
    </message>
    <message>
        <source>the multipath route to %1</source>
        <translation>到 %1 的多路径路由</translation>
    </message>
    <message>
        <source>the multipath default route</source>
        <translation>多路径默认路由</translation>
    </message>
    <message>
        <source>%1 of type %2</source>
        <translation>%1（类型 %2）</translation>
    </message>
    <message>
        <source>%1 with the flag %2</source>
        <translation>%1（标志 %2）</translation>
    </message>
    <message>
        <source>%1 with the setting %2</source>
        <translation>%1（设置项 %2）</translation>
    </message>
    <message>
        <source>%1 with its metric %2 locked</source>
        <translation>%1（已锁定参数 %2）</translation>
    </message>
    <message>
        <source>%1 with its metric %2 unlocked</source>
        <translation>%1（未锁定参数 %2）</translation>
    </message>
    <message>
        <source>the DHCP client &quot;%1&quot; is not installed</source>
        <translation>未安装DHCP客户端“%1”</translation>
    </message>
    <message>
        <source>%1 exited with %2</source>
        <translation>命令 %1 失败，退出码 %2</translation>
    </message>
    <message>
        <source>%1 did not finish</source>
        <translation>命令 %1 未在限定时间内结束</translation>
    </message>
    <message>
        <source>%1; the adapter's previous settings were put back: %2</source>
        <translation>%1；已恢复网卡原来的设置：%2</translation>
    </message>
    <message>
        <source>%1; the adapter could not be set back to its previous settings</source>
        <translation>%1；无法将网卡恢复为原来的设置</translation>
    </message>
    <message>
        <source>%1; the adapter could not be read again to check that its previous settings are back</source>
        <translation>%1；无法再次读取网卡以确认原来的设置已恢复</translation>
    </message>
    <message>
        <source>; not put back: %1</source>
        <translation>；未能恢复：%1</translation>
    </message>
    <message>
        <source>; not taken away: %1</source>
        <translation>；未能移除：%1</translation>
    </message>
    <message>
        <source>the default route via %1 (metric %2)</source>
        <translation>经 %1 的默认路由（跃点数 %2）</translation>
    </message>
    <message>
        <source>the default route on the link (metric %1)</source>
        <translation>直连的默认路由（跃点数 %1）</translation>
    </message>
    <message>
        <source>the route to %1 via %2 (metric %3)</source>
        <translation>经 %2 到 %1 的路由（跃点数 %3）</translation>
    </message>
    <message>
        <source>the route to %1 on the link (metric %2)</source>
        <translation>到 %1 的直连路由（跃点数 %2）</translation>
    </message>
    <message>
        <source>%1 in table %2</source>
        <translation>路由表 %2 中的%1</translation>
    </message>
    <message>
        <source>%1 of adapter %2</source>
        <translation>网卡 %2 的%1</translation>
    </message>
    <message>
        <source>%1 of adapters %2</source>
        <translation>网卡 %2 的%1</translation>
    </message>
    <message>
        <source>the %1 default route (metric %2)</source>
        <translation>%1 默认路由（跃点数 %2）</translation>
    </message>
    <message>
        <source>the %1 route to %2 (metric %3)</source>
        <translation>到 %2 的 %1 路由（跃点数 %3）</translation>
    </message>
    <message>
        <source>the %1 route to %2</source>
        <translation>到 %2 的 %1 路由</translation>
    </message>
    <message>
        <source>; back, but in another order among other adapters' routes to the same destination and metric: %1</source>
        <translation>；已恢复，但与其他网卡目的地和跃点数相同的路由之间的先后次序已改变：%1</translation>
    </message>
    <message>
        <source>Not a number: not stored</source>
        <translation>不是数字：未保存</translation>
    </message>
    <message>
        <source>The print job received over the network broke off before its end:</source>
        <translation>通过网络接收的打印作业在结束前中断：</translation>
    </message>
    <message>
        <source>The print was stopped.</source>
        <translation>打印已停止。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Parameters the printer had refused to store were written to the printer.</source>
        <translation>打印机先前拒绝保存的参数已写入打印机。</translation>
    </message>
    <message>
        <source>Parameters changed on this computer since the printer stored its copy were written to the printer.</source>
        <translation>打印机保存其副本后在本电脑上更改的参数已写入打印机。</translation>
    </message>
    <message>
        <source>Parameters newer than the printer's copy could not be written to the printer (result %1). This computer's copy is kept; it will be written when the printer is connected again.</source>
        <translation>比打印机副本更新的参数未能写入打印机（结果 %1）。已保留本电脑上的副本；打印机再次连接时将写入。</translation>
    </message>
    <message>
        <source>The scan settings were not stored: %1 cannot be written.</source>
        <translation>扫描设置未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>The Y motor adjustment was not stored: %1 cannot be written.</source>
        <translation>Y电机调整未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: the printer is not connected, and its copy of the parameters would come back at the next start.</source>
        <translation>参数文件未切换：打印机未连接，下次启动时将恢复打印机上的参数副本。</translation>
    </message>
    <message>
        <source>The parameter file was not switched: the printer did not store it (result %1).</source>
        <translation>参数文件未切换：打印机未保存该文件（结果 %1）。</translation>
    </message>
    <message>
        <source>These pictures could not be put on the page:</source>
        <translation>以下图片无法放置到画布上：</translation>
    </message>
    <message>
        <source>Another program stored the parameters "%1" on the printer after this computer last stored or read them. Write this computer's parameters over them? Otherwise this computer takes the printer's parameters, and what was changed here since is dropped.</source>
        <translation>本机上次保存或读取参数后，另一程序向打印机保存了参数“%1”。是否用本机的参数覆盖？否则本机采用打印机的参数，此后在本机所做的更改将被放弃。</translation>
    </message>
    <message>
        <source>This computer has not stored or read the parameters "%1" the printer holds, and they are not this computer's. Write this computer's parameters over them? Otherwise this computer takes the printer's parameters, and what was changed here since is dropped.</source>
        <translation>本机从未保存或读取打印机所存的参数“%1”，它们也不是本机的参数。是否用本机的参数覆盖？否则本机采用打印机的参数，此后在本机所做的更改将被放弃。</translation>
    </message>
    <message>
        <source>Write this computer's</source>
        <translation>写入本机参数</translation>
    </message>
    <message>
        <source>Keep the printer's</source>
        <translation>保留打印机参数</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>全部是</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>全部否</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>查找范围:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>文件名(&amp;N):</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>文件类型:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>上级目录</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>列表视图</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>详细视图</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>选择(&amp;C)</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>目录:</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>查找目录</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重命名(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>显示隐藏文件(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>新建文件夹(&amp;N)</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>侧边栏</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>我的计算机</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>计算机</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>种类</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>修改日期</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>基本颜色(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>自定义颜色(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>添加到自定义颜色(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Pick Screen Color</source>
        <translation>拾取屏幕颜色(&amp;P)</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>色调(&amp;E):</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>饱和度(&amp;S):</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>亮度(&amp;V):</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>红色(&amp;R):</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>绿色(&amp;G):</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>蓝色(&amp;U):</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>Alpha通道(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;HTML:</source>
        <translation>&amp;HTML:</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
</TS>
