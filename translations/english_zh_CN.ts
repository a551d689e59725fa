<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMixItem</name>
    <message><source>Remark: %1
</source><translation>备注：%1
</translation></message>
    <message><source>%5No.: %6
Position: %1,%2
Size: %3*%4
</source><translation>%5编号：%6
坐标：%1,%2
窗口：%3*%4
</translation></message>
</context>
<context>
    <name>Wall</name>
    <message><source>All layers are in use</source><translation>图层已满</translation></message>
    <message><source>The number of windows has reached its limit</source><translation>窗口数量已超过最大限制</translation></message>
</context>
<context>
    <name>CProcessorLinkUp</name>
    <message><source>The processor did not answer in time; please check the settings</source><translation>处理器连接超时，请检查配置</translation></message>
</context>
<context>
    <name>ProcessorSetup</name>
    <message><source>Slot: %1		Version: %2</source><translation>卡槽：%1		版本：%2</translation></message>
    <message><source>Horizontal [%1]</source><translation>水平调节 [%1]</translation></message>
    <message><source>Vertical [%1]</source><translation>垂直调节 [%1]</translation></message>
</context>
<context>
    <name>CWndFrameSet</name>
    <message><source>Horizontal [%1]</source><translation>水平调节 [%1]</translation></message>
    <message><source>Vertical [%1]</source><translation>垂直调节 [%1]</translation></message>
</context>
<context>
    <name>CWndMixSet</name>
    <message><source>Screen size</source><translation>屏幕尺寸</translation></message>
    <message><source>Screen resolution</source><translation>屏幕分辨率</translation></message>
</context>
<context>
    <name>CWndPortMapping</name>
    <message><source>Output port mapping</source><translation>输出端口映射</translation></message>
    <message><source>Add mapping</source><translation>增加映射</translation></message>
    <message><source>OK</source><translation>确定</translation></message>
    <message><source>Close</source><translation>关闭</translation></message>
</context>
<context>
    <name>CPortItem</name>
    <message><source>Port mapping:</source><translation>端口映射:</translation></message>
    <message><source>Matrix output port</source><translation>矩阵输出端口</translation></message>
    <message><source>Mapped to port</source><translation>映射到的端口</translation></message>
    <message><source>Delete</source><translation>删除</translation></message>
</context>
<context>
    <name>CWndMatrixSet</name>
    <message><source>Choose an EDID file</source><translation>选择EDID文件</translation></message>
    <message><source>Invalid EDID</source><translation>无效的EDID</translation></message>
</context>
<context>
    <name>CProtocolEditor</name>
    <message><source>New protocol</source><translation>新增协议</translation></message>
    <message><source>Protocols</source><translation>协议列表</translation></message>
    <message><source>Protocol name</source><translation>协议名称</translation></message>
    <message><source>Export</source><translation>导出</translation></message>
    <message><source>Save as</source><translation>另存为</translation></message>
    <message><source>Delete</source><translation>删除</translation></message>
    <message><source>Close</source><translation>关闭</translation></message>
    <message><source>Confirm</source><translation>确认</translation></message>
    <message><source>Choose the export folder</source><translation>请选择导出路径</translation></message>
</context>
<context>
    <name>ProtocolImport</name>
    <message><source>Choose a protocol file</source><translation>选择协议文件</translation></message>
</context>
<context>
    <name>EdidController</name>
    <message><source>Choose an EDID file</source><translation>选择EDID文件</translation></message>
</context>
<context>
    <name>ProcessorProtocol</name>
    <message><source>EDID configured</source><translation>EDID配置成功</translation></message>
    <message><source>EDID reset to the factory data</source><translation>EDID恢复出厂成功</translation></message>
    <message><source>EDID transferred</source><translation>EDID传输成功</translation></message>
    <message><source>EDID enabled</source><translation>EDID已启用</translation></message>
    <message><source>EDID disabled</source><translation>EDID已停用</translation></message>
</context>
<context>
    <name>CWndAutoTest</name>
    <message><source>Command test</source><translation>自动测试</translation></message>
    <message><source>Commands in hexadecimal; comments in [ ]
Pause between commands: wait:milliseconds</source><translation>命令格式为16进制HEX，注释使用[]
命令间等待时间wait:毫秒</translation></message>
    <message><source>Run once</source><translation>执行</translation></message>
    <message><source>Run in a cycle</source><translation>循环执行</translation></message>
    <message><source>Stop</source><translation>停止</translation></message>
    <message><source>Save commands</source><translation>命令保存</translation></message>
    <message><source>Close</source><translation>关闭</translation></message>
</context>
<context>
    <name>CWndIot</name>
    <message><source>Meeting room 1 main switch</source><translation>会议室一总开关</translation></message>
    <message><source>Meeting room 2 main switch</source><translation>会议室二总开关</translation></message>
    <message><source>Meeting room 3 main switch</source><translation>会议室三总开关</translation></message>
    <message><source>Main wall power</source><translation>大屏总电源</translation></message>
    <message><source>Left wall power</source><translation>左屏总电源</translation></message>
    <message><source>Right wall power</source><translation>右屏总电源</translation></message>
    <message><source>Smart control video</source><translation>智能控制视频</translation></message>
    <message><source>Product brochure</source><translation>产品宣传册</translation></message>
    <message><source>Smart home control guide</source><translation>智能家居控制说明</translation></message>
    <message><source>Smart home by the maker</source><translation>厂家智能家居推广</translation></message>
</context>
<context>
    <name>CWndCustomProto</name>
    <message><source>Wildcards of a custom screen protocol:
Manufacturer: TEMB, VOQ, NEV, ZP, RU (NEV adds 128 to screen numbers); any text for others
Commands are separated by ; and bytes by , ; everything else is hexadecimal, e.g. AA, 5
1out 2out: numbers of the top-left and bottom-right screens; 1out0 2out0: counted from 0
1x 1y 2x 2y: column (x) and row (y) of the top-left and bottom-right screens, from 1; 1x-1 1y-1 2x-1 2y-1: from 0
1xy 2xy: row in the high 4 bits, column in the low 4 bits; 1yx 2yx: column high, row low
mixx mixy: columns and rows joined
rows cols: rows and columns of the wall; rows-1 cols-1: minus 1
type1 type2: signal type codes (HDMI 5/33, DVI 3/35, VGA 2/31); index: join number
num: plan number (save plan, recall plan)
sum1: low byte of the sum of the bytes before; sum2: the sum in two bytes, high byte first
sum-: FF minus the low byte of the sum; sum-1~n: as sum-, without the first byte</source><translation>自定义屏幕协议通配符说明：
协议厂家：TEMB、VOQ、NEV、ZP、RU（NEV屏幕编号加128），其他厂家任意填写
命令之间用;分隔，字节之间用,分隔；其余内容按十六进制填写，如AA、5
1out 2out：左上、右下屏幕编号；1out0 2out0：编号从0开始
1x 1y 2x 2y：左上、右下屏幕的列(x)和行(y)，从1开始；1x-1 1y-1 2x-1 2y-1：从0开始
1xy 2xy：行在高4位、列在低4位；1yx 2yx：列在高4位、行在低4位
mixx mixy：拼接的列数、行数
rows cols：屏幕墙的行数、列数；rows-1 cols-1：减1
type1 type2：信号类型代码（HDMI 5/33，DVI 3/35，VGA 2/31）；index：拼接序号
num：预案编号（保存预案、执行预案）
sum1：之前字节累加和的低字节；sum2：累加和两字节，高字节在前
sum-：FF减累加和低字节；sum-1~n：同sum-，但不含第一个字节</translation></message>
    <message><source>Custom screen protocol</source><translation>自定义屏幕协议</translation></message>
    <message><source>Manufacturer</source><translation>协议厂家</translation></message>
    <message><source>Join screens</source><translation>屏幕拼接</translation></message>
    <message><source>Screens on</source><translation>屏幕开机</translation></message>
    <message><source>Screens off</source><translation>屏幕关机</translation></message>
    <message><source>Save plan</source><translation>保存预案</translation></message>
    <message><source>Recall plan</source><translation>执行预案</translation></message>
</context>
<context>
    <name>CWndCustomMatrixProto</name>
    <message><source>Wildcards of a custom matrix protocol: two digits by default (channel 1 is 01); for one digit use [ID1]
[ID] [ID1]    matrix number
[IN] [IN1]    matrix input
[OUT] [OUT1]  matrix output
[NO] [NO1]    plan number
</source><translation>自定义矩阵协议通配符说明：--默认都是两字节填充 1通道则是01，如果需要一字节填充则使用[ID1]
[ID] [ID1]    矩阵编号
[IN] [IN1]    矩阵输入口
[OUT] [OUT1]  矩阵输出口
[NO] [NO1]    预案编号
</translation></message>
    <message><source>Custom matrix protocol</source><translation>自定义矩阵协议</translation></message>
    <message><source>Manufacturer</source><translation>协议厂家</translation></message>
    <message><source>Switch all</source><translation>一键全切换</translation></message>
    <message><source>Matrix switch, batch</source><translation>矩阵切换-批量</translation></message>
    <message><source>Matrix switch</source><translation>矩阵切换</translation></message>
    <message><source>Clear one channel</source><translation>单通道清除</translation></message>
    <message><source>Clear all</source><translation>一键全清除</translation></message>
    <message><source>Save plan</source><translation>保存预案</translation></message>
    <message><source>Recall plan</source><translation>执行预案</translation></message>
</context>
<context>
    <name>CWndNewPassword</name>
    <message><source>Change the default password</source><translation>修改默认密码</translation></message>
    <message><source>administrator</source><translation>管理员</translation></message>
    <message><source>factory</source><translation>厂家</translation></message>
    <message><source>operator</source><translation>操作员</translation></message>
    <message><source>You logged in as %1 with the password that every installation starts with. Choose one of your own: 1 to 20 letters, digits, _ + . or !. You can also do it later here or with: wallctl passwd %2</source><translation>您以%1身份使用了每套系统出厂相同的默认密码登录。请设置您自己的密码：1 到 20 个字母、数字、_ + . 或 !。也可以稍后在这里或用命令 wallctl passwd %2 修改。</translation></message>
    <message><source>New password</source><translation>新密码</translation></message>
    <message><source>Repeat it</source><translation>再次输入</translation></message>
    <message><source>Change</source><translation>修改</translation></message>
    <message><source>Later</source><translation>稍后</translation></message>
    <message><source>A password is 1 to 20 letters, digits, _ + . or !</source><translation>密码为 1 到 20 个字母、数字、_ + . 或 !</translation></message>
    <message><source>The two passwords differ; nothing changed</source><translation>两次输入的密码不一致，未修改</translation></message>
    <message><source>That is the default password; choose another one</source><translation>这是默认密码，请另选一个</translation></message>
    <message><source>The password was not changed: %1</source><translation>密码未修改：%1</translation></message>
    <message><source>Password changed</source><translation>密码已修改</translation></message>
</context>
<context>
    <name>CWndMain</name>
    <message><source>

Select
Windows</source><translation>

窗口选择</translation></message>
    <message><source>

User
Manage</source><translation>

用户管理</translation></message>
    <message><source>

Command
Test</source><translation>

自动测试</translation></message>
    <message><source>

Processor
Setting</source><translation>

处理器设置</translation></message>
    <message><source>Network connection [%1:%2] timed out; please check the settings</source><translation>网络连接[%1:%2]超时，请检查配置</translation></message>
    <message><source>Serial line error [%1]</source><translation>串口连接错误[%1]</translation></message>
    <message><source>The serial line works again</source><translation>串口连接恢复正常</translation></message>
    <message><source>The device restarts in 5 seconds with its factory settings</source><translation>等待5秒钟后，设备将自动重新启动，并恢复到出厂配置</translation></message>
    <message><source>Version: %1
Built: %2</source><translation>版本：%1
构建日期：%2</translation></message>
    <message><source>%1: connection failed</source><translation>%1连接失败</translation></message>
    <message><source>No. %1	%2</source><translation>编号:%1	%2</translation></message>
</context>
</TS>
